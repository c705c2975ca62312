/*
 * Binds a scenario's settings to their names, checks them once read, and works out from the
 * player's level whether it is locked. The lock is computed on each call, so there is no stored
 * state to update when the level changes.
 */
#include "game/scenario/Scenario.h"

#include "engine/scene/Services.h"
#include "engine/scene/reflection/TypeBuilder.h"
#include "game/scenario/XpManager.h"

#include <fmt/format.h>

namespace Zelkova {

using namespace engine;

void Scenario::Describe(TypeBuilder<Scenario>& type) {
    type.Setting("title", &Scenario::title)
        .Setting("description", &Scenario::description)
        .Setting("sceneName", &Scenario::sceneName)
        .Setting("unlockLevel", &Scenario::unlockLevel)
        .Setting("gameMode", &Scenario::gameMode)
        .Setting("uniqueId", &Scenario::uniqueId)
        .Property("IsLocked", &Scenario::IsLocked);
}

bool Scenario::IsLocked() const {
    const auto* const xpManager = Services::Find<XpManager>();
    // Reaching the level is enough: with an `unlockLevel` of 5, level 4 is locked out and level 5
    // is not. Without an `XpManager` nothing is locked.
    return xpManager && xpManager->DevicePlayerLevel() < unlockLevel;
}

std::string Scenario::ToString() const {
    return fmt::format("[Scenario title={} sceneName={} gameMode={} uniqueId={}]", title, sceneName,
                       EnumName(gameMode), uniqueId);
}

void Scenario::OnSettingsRead(const Json& settings) {
    // The limit depends on the mode, so both settings must have been read; a solo scenario may
    // have the ID 256.
    if (gameMode == GameMode::Multiplayer && !std::in_range<std::uint8_t>(uniqueId)) {
        settings.Fail("the uniqueId of a two-player scenario lies in 0 to 255");
    }
}

} // namespace Zelkova
