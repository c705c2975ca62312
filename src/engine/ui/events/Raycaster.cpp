/*
 * Finds what a pointer is over by visiting the graphics of the root canvases in drawing order and
 * keeping the last one struck. Each graphic's raycaster turns the pointer into a ray, and the
 * graphic tests that ray. A drag projects through the raycaster of its press, wherever the pointer
 * has gone since.
 */
#include "engine/ui/events/Raycaster.h"

#include "engine/ui/UiSystem.h"
#include "engine/ui/events/VrPointer.h"
#include "engine/ui/graphics/Graphic.h"

namespace engine {

std::optional<Vec3> PointerEvent::ProjectOnto(const Rectangle& rectangle) const {
    const auto pointing = pressHit.raycaster ? pressHit.raycaster->RayOf(*this) : std::nullopt;
    return pointing ? rectangle.Intersect(*pointing) : std::nullopt;
}

UiHit Raycaster::CastAll(const PointerEvent& pointer) {
    UiHit foremost;
    const Raycaster* aimed = nullptr;
    std::optional<Ray> ray;
    for (Canvas* canvas : UiSystem::Get().RaycastRootsInDrawOrder()) {
        canvas->VisitGraphics([&](Graphic& graphic, const GraphicContext& context) {
            if (!context.raycaster || !context.raycaster->IsEnabled()) return;
            // The ray is worked out again only when the raycaster differs from the previous
            // graphic's, so a run of graphics shares one.
            if (std::exchange(aimed, context.raycaster) != context.raycaster) {
                ray = context.raycaster->RayOf(pointer);
            }
            const std::optional<Vec3> point = ray ? graphic.Raycast(*ray, context) : std::nullopt;
            // What is drawn later lies on top, so a later strike replaces an earlier one and
            // distance plays no part.
            if (point) foremost = {&graphic.Object(), context.raycaster, *point};
        });
    }
    const bool isVrHit = dynamic_cast<VrPointerRaycaster*>(foremost.raycaster.Get()) != nullptr;
    // A miss is published too, or the VR pointer would keep a stale hit.
    VrPointer::Publish(isVrHit ? foremost : UiHit());
    return foremost;
}

std::optional<Ray> Raycaster::RayThroughPosition(const PointerEvent& pointer) const {
    Canvas* const canvas = FindAbove<Canvas>(Inactive::Include);
    return canvas ? canvas->RayThrough(pointer.position) : std::nullopt;
}

} // namespace engine
