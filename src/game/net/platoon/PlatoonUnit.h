#pragma once

#include "engine/scene/content/Template.h"
#include "game/scenario/bundle/ScenarioUnitType.h"

namespace engine {
class Texture;
}

namespace Zelkova {

/// A type of unit that a player can buy for a two-player match or a user-made scenario can place.
class PlatoonUnit : public engine::Asset {
public:
    static void Describe(engine::TypeBuilder<PlatoonUnit>& type);

    const std::string& UnitName() const { return _unitName; }
    ScenarioUnitType UnitType() const { return _unitType; }
    /// Its id on the wire; 0 stands for an empty slot there.
    std::uint8_t UniqueId() const { return _uniqueId; }
    int ForceIndex() const { return _forceIndex; }
    /// In purchase points.
    int Cost() const { return _cost; }

    const engine::TemplatePtr& UnitTemplate() const { return _unitTemplate; }
    /// None for a type that cannot be ridden.
    const engine::TemplatePtr& DevicePlayerUnitTemplate() const {
        return _devicePlayerUnitTemplate;
    }

    const std::shared_ptr<engine::Texture>& ThumbnailImage() const { return _thumbnailImage; }
    float FirepowerRating() const { return _firepowerRating; }
    float ArmorRating() const { return _armorRating; }
    float SpeedRating() const { return _speedRating; }

    std::string ToString() const { return "[PlatoonUnit " + _unitName + "]"; }

private:
    std::string _unitName;
    ScenarioUnitType _unitType = ScenarioUnitType::Sherman75;
    std::uint8_t _uniqueId = 0;
    int _forceIndex = 0;
    int _cost = 0;
    engine::TemplatePtr _unitTemplate;
    engine::TemplatePtr _devicePlayerUnitTemplate;
    std::shared_ptr<engine::Texture> _thumbnailImage;
    float _firepowerRating = 0.0f;
    float _armorRating = 0.0f;
    float _speedRating = 0.0f;
};

using PlatoonUnitPtr = std::shared_ptr<PlatoonUnit>;
using PlatoonUnits = std::vector<PlatoonUnitPtr>;

} // namespace Zelkova
