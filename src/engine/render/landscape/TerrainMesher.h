#pragma once

#include "engine/render/View.h"
#include "engine/terrain/HeightField.h"

namespace engine {

/// Picks, for each view, the fewest triangles that show the ground within a given error.
///
/// The square is two right triangles, each halved again and again across its long side. A sample's
/// error includes that of all below it, and the circle that its distance is measured from holds all
/// their circles; so whenever a triangle is split its neighbour is too, and no cracks open.
class TerrainMesher {
public:
    /// Triangles as indices into `Positions`, divided by their distance from the camera.
    struct Selection {
        std::vector<std::uint32_t> near;
        std::vector<std::uint32_t> far;
    };

    explicit TerrainMesher(const HeightField& heights);

    const std::vector<Vec3>& Positions() const { return _positions; }
    /// A triangle with any part within `nearRange` metres counts as near.
    const Selection& Select(const View& view, float pixelError, float nearRange);

private:
    std::uint32_t Index(Int2 sample) const { return sample.y * (_cells + 1) + sample.x; }
    void MeasureErrors();
    void MeasureError(Int2 middle, Int2 toEnd, std::span<const Int2> toChildren);
    void Refine(Int2 apex, Int2 left, Int2 right, float longSide);

    /// A power of two; a smaller field repeats its last samples.
    int _cells;
    float _spacing;
    std::vector<Vec3> _positions;
    std::vector<float> _errors;

    View _view;
    float _errorPerMetre = 0.0f;
    float _nearRange = 0.0f;
    Selection _selection;
};

} // namespace engine
