/*
 * Puts itself last in the audio system's list whenever it is activated.
 */
#include "engine/audio/AudioListener.h"

#include "engine/audio/AudioSystem.h"
#include "engine/scene/World.h"

namespace engine {

void AudioListener::OnActivated() {
    World::Get<AudioSystem>().Admit(*this);
}

} // namespace engine
