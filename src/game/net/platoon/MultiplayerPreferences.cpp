/*
 * Keeps the force index in local storage and both platoons in a system of the world, so the index
 * outlasts the run while the platoons exist only in memory.
 */
#include "game/net/platoon/MultiplayerPreferences.h"

#include "engine/scene/World.h"
#include "game/shell/LocalStorage.h"

namespace Zelkova::MultiplayerPreferences {
namespace {

constexpr std::string_view ForceIndexKey = "MP.ForceIndex";

struct Platoons : engine::System {
    std::shared_ptr<Zelkova::Platoon> own;
    std::shared_ptr<Zelkova::Platoon> opponent;
};

Platoons& Held() {
    return engine::World::Get<Platoons>();
}

} // namespace

int ForceIndex() {
    return LocalStorage::GetInt(ForceIndexKey, 0);
}

void SetForceIndex(int forceIndex) {
    LocalStorage::SetInt(ForceIndexKey, forceIndex);
}

std::shared_ptr<Zelkova::Platoon> Platoon() {
    return Held().own;
}

// Whoever still holds the previous platoon keeps it alive, but its later changes no longer show up
// in Platoon().
std::shared_ptr<Zelkova::Platoon> CreatePlatoon(int purchasePointsBudget) {
    return Held().own = std::make_shared<Zelkova::Platoon>(purchasePointsBudget);
}

std::shared_ptr<Zelkova::Platoon> OpponentPlatoon() {
    return Held().opponent;
}

void SetOpponentPlatoon(std::shared_ptr<Zelkova::Platoon> platoon) {
    Held().opponent = std::move(platoon);
}

} // namespace Zelkova::MultiplayerPreferences
