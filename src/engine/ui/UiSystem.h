#pragma once

#include "engine/scene/System.h"
#include "engine/ui/Canvas.h"

namespace engine {

/// Knows the active canvases: lays them out at the end of each frame, hands their triangles to the
/// renderer, and gives the event system its turn.
class UiSystem : public System, private OverlaySource {
public:
    static UiSystem& Get();

    UiSystem();
    ~UiSystem() override;

    void Add(Canvas& canvas) { _canvases.push_back(&canvas); }
    void Remove(Canvas& canvas) { std::erase(_canvases, &canvas); }
    /// The active root canvases from the hindmost to the foremost, as seen from `viewer`.
    std::vector<Canvas*> RootsInDrawOrder(Vec3 viewer) const;
    /// The same as seen by the main camera.
    std::vector<Canvas*> RootsInDrawOrder() const;
    /// Those of them that a pointer can reach.
    std::vector<Canvas*> RaycastRootsInDrawOrder() const;

    /// Brings every layout up to date now, rather than at the end of the frame.
    void UpdateLayouts();
    void CollectOverlays(Vec3 viewer, std::vector<OverlayBatch>& batches) override;

private:
    std::vector<Canvas*> SortRoots(Vec3 viewer, bool isRaycastOnly) const;
    void Run(Phase phase) override;

    std::vector<Canvas*> _canvases;
};

} // namespace engine
