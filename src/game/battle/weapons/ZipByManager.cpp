/*
 * Registers itself as a service when created and answers each reported near pass with one sound,
 * picked at random from the list set in the scene.
 */
#include "game/battle/weapons/ZipByManager.h"

#include "engine/audio/AudioSource.h"
#include "engine/audio/SoundRandom.h"
#include "engine/scene/Services.h"
#include "engine/scene/reflection/TypeBuilder.h"

namespace Zelkova {

using namespace engine;

void ZipByManager::Describe(TypeBuilder<ZipByManager>& type) {
    type.Setting("_smallCaliberZipBys", &ZipByManager::_smallCaliberZipBys);
}

void ZipByManager::OnCreated() {
    Services::Register(this);
}

void ZipByManager::PlayZipBy(const Projectile& /*projectile*/) {
    // The projectile makes no difference to the choice.
    if (!_smallCaliberZipBys.empty()) PlaySound(SoundRandom().Pick(_smallCaliberZipBys));
}

} // namespace Zelkova
