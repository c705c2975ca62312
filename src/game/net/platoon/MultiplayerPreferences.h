#pragma once

#include "game/net/platoon/Platoon.h"

/// The player's side, which is remembered across runs, and the platoons of the coming match.
namespace Zelkova::MultiplayerPreferences {

int ForceIndex();
void SetForceIndex(int forceIndex);

/// None until one is created.
std::shared_ptr<Zelkova::Platoon> Platoon();
/// Replaces the player's platoon by an empty one.
std::shared_ptr<Zelkova::Platoon> CreatePlatoon(int purchasePointsBudget);

std::shared_ptr<Zelkova::Platoon> OpponentPlatoon();
void SetOpponentPlatoon(std::shared_ptr<Zelkova::Platoon> platoon);

} // namespace Zelkova::MultiplayerPreferences
