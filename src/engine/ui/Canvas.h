#pragma once

#include "engine/render/Overlay.h"
#include "engine/render/components/Camera.h"
#include "engine/ui/Ancestry.h"
#include "engine/ui/CanvasIndex.h"
#include "engine/ui/Rectangle.h"

#include <functional>

namespace engine {

class Graphic;
class Raycaster;

constexpr auto EnumNames(OverlaySpace) {
    return std::array{"World", "Screen"};
}

/// What a graphic inherits from its own object and those above it.
struct GraphicContext {
    float alpha = 1.0f;
    bool blocksRays = true;
    /// The masks around it, in the space of the root canvas.
    std::optional<Rect> clip;
    Raycaster* raycaster = nullptr;
    const SceneObject* root = nullptr;
};

/// A component that, while enabled, has a say in all graphics on and below its object.
class GraphicScope {
public:
    virtual ~GraphicScope() = default;
    virtual void Narrow(GraphicContext& context) = 0;
};

/// The root of a piece of interface. In the world it is a panel that is read from its -z side; on
/// the screen it covers the picture, and its world coordinates are pixels. Its graphics are drawn
/// in hierarchy order. A canvas inside another is just a part of that one.
class Canvas : public Component {
public:
    using Visitor = std::function<void(Graphic&, const GraphicContext&)>;

    static void Describe(TypeBuilder<Canvas>& type);

    /// The outermost canvas around this one, which decides its space and order.
    Canvas& Root();
    bool IsWorldSpace() { return Root()._space == OverlaySpace::World; }
    int SortOrder() { return Root()._sortOrder; }
    Rectangle& GetRectangle() const { return Rectangle::Of(Object()); }

    /// The camera that pointer positions refer to; the main camera unless another was set.
    Camera* EventCamera() const { return _camera ? _camera.Get() : Camera::Main(); }
    void SetEventCamera(Camera* camera) { _camera = camera; }
    /// The ray through a pointer position. None in the world without a camera.
    std::optional<Ray> RayThrough(Vec2 screenPoint);

    /// Whether a pointer can reach anything on it, which takes a raycaster.
    bool HasRaycaster();
    /// Lays out everything on the canvas.
    void UpdateLayout();
    /// Visits the active graphics in the order in which they are drawn.
    void VisitGraphics(const Visitor& visit);

private:
    void OnActivated() override;
    void OnDeactivated() override;
    void FitToScreen();

    OverlaySpace _space = OverlaySpace::World;
    int _sortOrder = 0;
    /// On the screen: how many units high the canvas is. With 0 a unit is a pixel.
    float _referenceHeight = 0.0f;
    Ref<Camera> _camera;
    Vec2 _fittedScreen{};
    /// Kept up to date by each layout pass and each visit.
    CanvasIndex _index;
    /// The root that a search from the parent found, while the ancestry that it searched holds.
    Canvas* _root = nullptr;
    Ancestry _searched;
};

/// Fades all below it, and can make it deaf to the pointer. Groups nest.
class CanvasGroup : public Component, public GraphicScope {
public:
    static void Describe(TypeBuilder<CanvasGroup>& type);

    float Alpha() const { return _alpha; }
    void SetAlpha(float alpha) { _alpha = Clamp01(alpha); }
    /// Otherwise the pointer passes through.
    bool BlocksRays() const { return _blocksRays; }
    void SetBlocksRays(bool blocksRays) { _blocksRays = blocksRays; }
    /// Otherwise the controls below are disabled.
    bool IsInteractable() const { return _isInteractable; }
    void SetInteractable(bool isInteractable) { _isInteractable = isInteractable; }

private:
    void Narrow(GraphicContext& context) override;

    float _alpha = 1.0f;
    bool _blocksRays = true;
    bool _isInteractable = true;
};

/// Hides, also from the pointer, whatever below it reaches outside its rectangle.
class RectMask : public Component, public GraphicScope {
private:
    void Narrow(GraphicContext& context) override;
};

} // namespace engine
