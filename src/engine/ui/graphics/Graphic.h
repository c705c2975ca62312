#pragma once

#include "engine/ui/Canvas.h"
#include "engine/ui/graphics/TriangleStream.h"

namespace engine {

/// Anything that a canvas draws. It keeps its mesh until it is marked dirty or changes size.
class Graphic : public Component {
public:
    static void Describe(TypeBuilder<Graphic>& type);

    Color GetColor() const { return _color; }
    void SetColor(Color color) { Change(_color, color); }
    void SetAlpha(float alpha) { SetColor(_color.WithAlpha(alpha)); }
    /// For a control's looks: shown in place of its own colour, which stays as it is.
    void OverrideColor(std::optional<Color> color) { Change(_overrideColor, color); }

    Rectangle& GetRectangle();
    void MarkDirty() { _isDirty = true; }
    /// Built afresh when need be, and passed through the mesh effects on its object in their order.
    const TriangleStream& Mesh();

    /// Neither transparent nor wholly masked.
    bool IsSeen(const GraphicContext& context);
    /// Where a pointer's ray strikes its readable side, if it stops that ray.
    std::optional<Vec3> Raycast(const Ray& ray, const GraphicContext& context);
    /// Puts its part into a batch; false when there is nothing to draw.
    bool Fill(OverlayBatch& batch, const GraphicContext& context);

protected:
    virtual void BuildMesh(TriangleStream& mesh, const Rect& rect, Color color) = 0;
    /// None for a plain colour.
    virtual const Texture* MeshTexture() const = 0;

    template <class T>
    void Change(T& field, const T& value) {
        if (field == value) return;
        field = value;
        MarkDirty();
    }

private:
    Color _color;
    bool _blocksRays = true;

    std::optional<Color> _overrideColor;
    Ref<Rectangle> _rectangle;
    bool _isDirty = true;
    Rect _builtRect;
    TriangleStream _mesh;
    TriangleStream _fadedMesh;
};

/// Rewrites the mesh of each graphic on its object whenever that is rebuilt.
class MeshEffect : public Component {
public:
    virtual void ModifyMesh(TriangleStream& mesh) = 0;
    /// To be called whenever the effect has changed.
    void MarkGraphicsDirty() const;

protected:
    void OnActivated() override { MarkGraphicsDirty(); }
    void OnDeactivated() override { MarkGraphicsDirty(); }
};

} // namespace engine
