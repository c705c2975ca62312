/*
 * Sorts the root canvases into draw order and drives the interface by phase, with pointer events
 * in one and layouts in another. The renderer pulls the graphics through CollectOverlays, for
 * which the system keeps itself in the active graphics' overlay list as long as it lives. Drawing
 * and pointer queries both go through SortRoots, so they agree on which canvas is in front.
 */
#include "engine/ui/UiSystem.h"

#include "engine/render/Graphics.h"
#include "engine/scene/World.h"
#include "engine/ui/events/EventSystem.h"
#include "engine/ui/graphics/Graphic.h"

namespace engine {

UiSystem& UiSystem::Get() {
    return World::Get<UiSystem>();
}

UiSystem::UiSystem() {
    Graphics::Get().Active().overlays.push_back(this);
}

UiSystem::~UiSystem() {
    // OverlaySource is a private base, so the conversion has to be made here in a member and not
    // inside `std::erase`.
    std::erase(Graphics::Get().Active().overlays, static_cast<OverlaySource*>(this));
}

std::vector<Canvas*> UiSystem::RootsInDrawOrder(Vec3 viewer) const {
    return SortRoots(viewer, false);
}

std::vector<Canvas*> UiSystem::RootsInDrawOrder() const {
    const Camera* const camera = Camera::Main();
    return SortRoots(camera ? camera->Object().Position() : Vec3(), false);
}

std::vector<Canvas*> UiSystem::RaycastRootsInDrawOrder() const {
    const Camera* const camera = Camera::Main();
    return SortRoots(camera ? camera->Object().Position() : Vec3(), true);
}

std::vector<Canvas*> UiSystem::SortRoots(Vec3 viewer, bool isRaycastOnly) const {
    // Each key is worked out once, rather than at every comparison.
    std::vector<std::pair<std::tuple<bool, int, float>, Canvas*>> roots;
    for (Canvas* canvas : _canvases) {
        if (&canvas->Root() != canvas || (isRaycastOnly && !canvas->HasRaycaster())) continue;
        const bool isInWorld = canvas->IsWorldSpace();
        const float distance = isInWorld ? Distance(viewer, canvas->Object().Position()) : 0.0f;
        // Sorted ascending, world canvases come before screen ones, then lower sort orders, then
        // farther canvases: distances 8 and 3 become -8 and -3, so the nearer is drawn later.
        // Equal keys keep the order of `_canvases`, as the sort is stable.
        roots.push_back({{!isInWorld, canvas->SortOrder(), -distance}, canvas});
    }
    std::ranges::stable_sort(roots, {}, &decltype(roots)::value_type::first);
    std::vector<Canvas*> sorted;
    sorted.reserve(roots.size());
    for (const auto& [key, canvas] : roots) {
        sorted.push_back(canvas);
    }
    return sorted;
}

void UiSystem::UpdateLayouts() {
    for (Canvas* canvas : _canvases) {
        if (&canvas->Root() == canvas) canvas->UpdateLayout();
    }
}

void UiSystem::CollectOverlays(Vec3 viewer, std::vector<OverlayBatch>& batches) {
    for (Canvas* canvas : RootsInDrawOrder(viewer)) {
        const OverlayBatch common{.space = canvas->IsWorldSpace() ? OverlaySpace::World
                                                                  : OverlaySpace::Screen,
                                  .sortOrder = canvas->SortOrder(),
                                  .layer = canvas->Object().Layer()};
        canvas->VisitGraphics([&](Graphic& graphic, const GraphicContext& context) {
            // A fresh copy each time, so that nothing Fill writes for one graphic carries over to
            // the next.
            OverlayBatch batch = common;
            if (graphic.IsSeen(context) && graphic.Fill(batch, context)) batches.push_back(batch);
        });
    }
}

void UiSystem::Run(Phase phase) {
    if (phase == Phase::Presentation) UpdateLayouts();
    if (phase != Phase::UiEvents) return;
    if (EventSystem* const events = EventSystem::Current()) events->ProcessFrame();
}

} // namespace engine
