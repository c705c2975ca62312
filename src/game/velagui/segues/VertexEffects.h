#pragma once

#include "engine/ui/graphics/Graphic.h"

namespace Zelkova {

/// Bends a graphic in the space of the animated view model, so that all of its graphics bend about
/// the same lines.
class VelaVertexEffect : public engine::MeshEffect {
public:
    void ModifyMesh(engine::TriangleStream& mesh) override;

    /// None for the graphic's own space.
    engine::Ref<engine::Rectangle> effectParent;

protected:
    /// In effect space.
    virtual engine::Vec3 Bend(engine::Vec3 point) const = 0;

    engine::Vec3 TransformToEffectSpace(engine::Vec3 point) const;
    engine::Vec3 TransformToLocalSpace(engine::Vec3 point) const;
};

/// Turns the mesh about an axis.
class RotateVertexEffect : public VelaVertexEffect {
public:
    engine::Vec3 rotateOrigin{};
    engine::Vec3 axis = engine::Axis::Up;
    float rot = 0.0f;

private:
    engine::Vec3 Bend(engine::Vec3 point) const override;
};

/// Shears the mesh sideways, the more the higher up.
class ScreechVertexEffect : public VelaVertexEffect {
public:
    float inclination = 0.0f;
    bool isFrom = false;
    float rootBottom = 0.0f;
    float rootHeight = 0.0f;
    float rootHeightFourth = 0.0f;

private:
    engine::Vec3 Bend(engine::Vec3 point) const override;
};

/// Folds the upper half of a leaving view model, or the lower half of a coming one.
class FoldVertexEffect : public VelaVertexEffect {
public:
    void ModifyMesh(engine::TriangleStream& mesh) override;

    float halfY = 0.0f;
    float rot = 0.0f;
    bool isFrom = false;

private:
    engine::Vec3 Bend(engine::Vec3 point) const override;
};

} // namespace Zelkova
