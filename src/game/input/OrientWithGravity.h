#pragma once

#include "engine/scene/Component.h"

namespace Zelkova {

/// Keeps its object level on a parent that pitches and rolls, turned to the parent's heading.
class OrientWithGravity : public engine::Component {
private:
    void OnLateFrame() override { Object().LookAlong(engine::Flat(Object().Forward())); }
};

} // namespace Zelkova
