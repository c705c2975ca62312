#pragma once

#include "engine/scene/content/Asset.h"

#include <memory>

namespace engine {
class Texture;
}

namespace Zelkova {

class AwardCriterion;

/// A decoration that a solo match can earn, any number of times.
struct Medal : engine::Asset {
    static void Describe(engine::TypeBuilder<Medal>& type);

    std::shared_ptr<engine::Texture> icon;
    /// Also its key in the `Inventory`.
    std::string medalName;
    std::string medalDescription;
    std::shared_ptr<AwardCriterion> criterion;
};

using MedalPtr = std::shared_ptr<Medal>;

/// A row of the profile.
struct OwnedMedal : engine::Reflected {
    static void Describe(engine::TypeBuilder<OwnedMedal>& type);

    OwnedMedal() = default;
    OwnedMedal(MedalPtr medal, int quantity) : Medal(std::move(medal)), Quantity(quantity) {}

    MedalPtr Medal;
    int Quantity = 0;
};

} // namespace Zelkova
