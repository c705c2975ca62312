#pragma once

#include "engine/ui/Canvas.h"
#include "engine/ui/events/UiEvents.h"

namespace engine {

/// Makes the graphics on and below its object answer to pointers, except those under a raycaster of
/// their own. Without one, or while it is disabled, pointers pass through.
class Raycaster : public Component {
public:
    /// The foremost graphic under the pointer on any canvas. It becomes the VR pointer's result if
    /// a `VrPointerRaycaster` found it.
    static UiHit CastAll(const PointerEvent& pointer);

    /// None when it does not answer to this pointer.
    virtual std::optional<Ray> RayOf(const PointerEvent& pointer) const = 0;

protected:
    std::optional<Ray> RayThroughPosition(const PointerEvent& pointer) const;
};

/// Answers to pointers with a position on the screen.
class GraphicRaycaster : public Raycaster {
public:
    std::optional<Ray> RayOf(const PointerEvent& pointer) const override {
        return pointer.ray ? std::nullopt : RayThroughPosition(pointer);
    }
};

/// Answers to the controller's ray, and to any other pointer through the event camera.
class VrPointerRaycaster : public Raycaster {
public:
    std::optional<Ray> RayOf(const PointerEvent& pointer) const override {
        return pointer.ray ? pointer.ray : RayThroughPosition(pointer);
    }
};

} // namespace engine
