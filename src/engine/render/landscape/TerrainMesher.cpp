#include "engine/render/landscape/TerrainMesher.h"

#include <bit>

namespace engine {
namespace {

constexpr float Sqrt2 = std::numbers::sqrt2_v<float>;
/// A child's middle lies L / (2 sqrt 2) from its parent's, for a long side of L, and each
/// generation is sqrt 2 smaller; the sum of that series is the radius that holds all descendants.
constexpr float NestedRadius = 1.0f / (2.0f * Sqrt2 - 2.0f);
/// Metres of error that are never worth a triangle.
constexpr float NegligibleError = 0.015f;
/// Haze is worked out at the corners, so even level ground needs some: metres of long side, and
/// metres more for each metre of distance.
constexpr float LongestNearSide = 8.0f;
constexpr float LongestSidePerMetre = 0.5f;

} // namespace

TerrainMesher::TerrainMesher(const HeightField& heights)
    : _cells(static_cast<int>(std::bit_ceil(static_cast<unsigned>(heights.Resolution() - 1)))),
      _spacing(heights.Spacing()) {
    const int last = heights.Resolution() - 1;
    for (int z = 0; z <= _cells; ++z) {
        for (int x = 0; x <= _cells; ++x) {
            _positions.push_back(heights.SamplePosition(std::min(x, last), std::min(z, last)));
        }
    }
    MeasureErrors();
}

void TerrainMesher::MeasureErrors() {
    _errors.assign(_positions.size(), 0.0f);
    for (int half = 1; half < _cells; half *= 2) {
        const int quarter = half / 2;
        const Int2 diagonal[] = {
            {quarter, quarter}, {-quarter, quarter}, {quarter, -quarter}, {-quarter, -quarter}};
        const Int2 straight[] = {{half, 0}, {-half, 0}, {0, half}, {0, -half}};
        // First the middles of the squares' sides, then the middles of the squares.
        for (int across = 0; across <= _cells; across += 2 * half) {
            for (int along = half; along < _cells; along += 2 * half) {
                MeasureError({along, across}, {half, 0}, diagonal);
                MeasureError({across, along}, {0, half}, diagonal);
            }
        }
        for (int z = half; z < _cells; z += 2 * half) {
            for (int x = half; x < _cells; x += 2 * half) {
                const bool rises = (x / (2 * half) + z / (2 * half)) % 2 == 0;
                MeasureError({x, z}, {half, rises ? half : -half}, straight);
            }
        }
    }
}

void TerrainMesher::MeasureError(Int2 middle, Int2 toEnd, std::span<const Int2> toChildren) {
    const Vec3 unsplit =
        (_positions[Index(middle + toEnd)] + _positions[Index(middle - toEnd)]) * 0.5f;
    float error = Distance(unsplit, _positions[Index(middle)]);
    for (const Int2& toChild : toChildren) {
        error = std::max(error, _errors[Index(glm::clamp(middle + toChild, 0, _cells))]);
    }
    _errors[Index(middle)] = error;
}

const TerrainMesher::Selection& TerrainMesher::Select(const View& view, float pixelError,
                                                      float nearRange) {
    _view = view;
    _errorPerMetre = pixelError / view.focalLength;
    _nearRange = nearRange;
    _selection.near.clear();
    _selection.far.clear();
    const float diagonal = static_cast<float>(_cells) * _spacing * Sqrt2;
    Refine({0, _cells}, {_cells, _cells}, {0, 0}, diagonal);
    Refine({_cells, 0}, {0, 0}, {_cells, _cells}, diagonal);
    return _selection;
}

void TerrainMesher::Refine(Int2 apex, Int2 left, Int2 right, float longSide) {
    const Int2 middle = (left + right) / 2;
    const bool isSmallest = middle * 2 != left + right;
    const Vec3 a = _positions[Index(apex)];
    const Vec3 b = _positions[Index(left)];
    const Vec3 c = _positions[Index(right)];
    const Vec3 center = isSmallest ? (b + c) * 0.5f : _positions[Index(middle)];
    const float error = isSmallest ? 0.0f : _errors[Index(middle)];

    const float radius = std::sqrt(
        std::max({SqrDistance(center, a), SqrDistance(center, b), SqrDistance(center, c)}));
    // The errors of successive generations add up, to less than thrice the largest in practice.
    if (!_view.frustum.Touches(center, radius + 3.0f * error)) return;

    const float distance = Length(Flat(center - _view.position));
    const float nearest = std::max(distance - longSide * NestedRadius, 0.0f);
    if (!isSmallest && (error > NegligibleError + nearest * _errorPerMetre ||
                        longSide > LongestNearSide + nearest * LongestSidePerMetre)) {
        Refine(middle, right, apex, longSide / Sqrt2);
        Refine(middle, apex, left, longSide / Sqrt2);
        return;
    }
    auto& triangles = distance - radius < _nearRange ? _selection.near : _selection.far;
    triangles.insert(triangles.end(), {Index(apex), Index(left), Index(right)});
}

} // namespace engine
