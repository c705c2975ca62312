#pragma once

#include "engine/scene/Component.h"

namespace Zelkova {

/// Stands the player's eyes in his hatch. Its object, the rig that rides on the hull, goes to a
/// place fixed to the hatch, which the turret carries round, and keeps its own heading: a
/// traversing turret moves the commander with it but leaves his view where it was.
class StandInHatch : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<StandInHatch>& type);

private:
    void OnFirstFrame() override { Follow(); }
    void OnLateFrame() override { Follow(); }

    void Follow();

    engine::Ref<engine::SceneObject> _hatch;
    /// Where the eyes are, in the hatch's axes: chiefly up out of it.
    engine::Vec3 _eye{};
};

} // namespace Zelkova
