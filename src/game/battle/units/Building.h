#pragma once

#include "engine/scene/Component.h"
#include "game/battle/units/ITarget.h"

namespace Zelkova {

/// Makes a building something that the gunner can engage. It is never knocked out.
class Building : public engine::Component, public ITarget {
public:
    static void Describe(engine::TypeBuilder<Building>& type);

    engine::SceneObject& AimCenter() const override { return _aimCenter ? *_aimCenter : Object(); }
    engine::SceneObject& AimHigh() const override { return _aimHigh ? *_aimHigh : AimCenter(); }
    bool IsKnockedOut() const override { return false; }
    TargetClassification Classification() const override { return TargetClassification::Building; }
    engine::SceneObject& TargetObject() const override { return Object(); }

private:
    engine::Ref<engine::SceneObject> _aimCenter;
    engine::Ref<engine::SceneObject> _aimHigh;
};

} // namespace Zelkova
