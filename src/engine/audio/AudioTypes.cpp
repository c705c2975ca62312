/*
 * Adds the listener and source components to whichever type registry the caller passes in.
 */
#include "engine/audio/AudioTypes.h"

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/scene/reflection/TypeRegistry.h"

namespace engine {

void RegisterAudioTypes(TypeRegistry& types) {
    types.Add<AudioListener, AudioSource>();
}

} // namespace engine
