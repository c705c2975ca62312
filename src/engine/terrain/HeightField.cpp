/*
 * Keeps the ground as a square grid of heights and converts it to and from the 16-bit steps of a
 * file. Constructor and `SetSample` confine what they are given, so heights stay within 0 and
 * `MaxHeight`. Questions about a free point go through `Locate`, whose cell and fraction both
 * `HeightAt` and `NormalAt` blend from.
 */
#include "engine/terrain/HeightField.h"

#include "engine/terrain/Bytes.h"

namespace engine {
namespace {

/// Files hold 16 bits a sample: steps of 7.8 mm.
constexpr float StoredStep = HeightField::MaxHeight / 65536.0f;

/// Unlike `std::clamp`, it also confines NaN.
float Confine(float value, float max) {
    return value > 0.0f ? std::min(value, max) : 0.0f;
}

} // namespace

HeightField::HeightField(float size, int resolution, float height)
    : _size(size), _samples(resolution, Confine(height, MaxHeight)) {}

HeightField HeightField::Read(ByteReader& reader) {
    const float size = reader.Number(MinSize, MaxSize);
    const auto stored = reader.Cells<std::uint16_t>(2, MaxResolution);
    HeightField field(size, stored.Resolution());
    // A side of 16 m may have 65 samples, which lie 0.25 m apart, but not 66.
    if (field.Spacing() < 0.25f) reader.Fail("the height samples lie too close together");
    std::ranges::transform(stored.Cells(), field._samples.Cells().begin(),
                           [](std::uint16_t steps) { return steps * StoredStep; });
    return field;
}

void HeightField::Write(ByteWriter& writer) const {
    Grid<std::uint16_t> stored(Resolution());
    std::ranges::transform(_samples.Cells(), stored.Cells().begin(), [](float height) {
        // A height of 512 m makes 65536 steps, one more than 16 bits hold, so it is stored as
        // 65535 and reads back as about 511.99 m.
        return static_cast<std::uint16_t>(std::min(RoundToInt(height / StoredStep), 0xffff));
    });
    writer.Number(_size);
    writer.Cells(stored);
}

bool HeightField::Contains(Vec3 point) const {
    return std::abs(point.x) <= _size * 0.5f && std::abs(point.z) <= _size * 0.5f;
}

void HeightField::SetSample(int x, int z, float height) {
    if (!_samples.Contains(x, z)) return;
    _samples.At(x, z) = Confine(height, MaxHeight);
    ++_revision;
}

Vec3 HeightField::SamplePosition(int x, int z) const {
    return Corner() + Vec3(x * Spacing(), Sample(x, z), z * Spacing());
}

Vec3 HeightField::SampleNormal(int x, int z) const {
    return Normalized(Vec3(Sample(x - 1, z) - Sample(x + 1, z), 2.0f * Spacing(),
                           Sample(x, z - 1) - Sample(x, z + 1)));
}

float HeightField::HeightAt(Vec3 point) const {
    const auto [cell, t] = Locate(point);
    const float first = _samples.At(cell.x, cell.y);
    const float last = _samples.At(cell.x + 1, cell.y + 1);
    // The third corner depends on the side of the diagonal. With t = (0.75, 0.25) and heights 0, 4
    // and 8 for first, side and last, the result is 0 + 4 * 0.75 + 4 * 0.25 = 4. On the diagonal
    // both choices agree.
    const float side =
        t.x > t.y ? _samples.At(cell.x + 1, cell.y) : _samples.At(cell.x, cell.y + 1);
    return first + (side - first) * std::max(t.x, t.y) + (last - side) * std::min(t.x, t.y);
}

Vec3 HeightField::NormalAt(Vec3 point) const {
    const auto [cell, t] = Locate(point);
    const Vec3 near = Lerp(SampleNormal(cell.x, cell.y), SampleNormal(cell.x + 1, cell.y), t.x);
    const Vec3 far =
        Lerp(SampleNormal(cell.x, cell.y + 1), SampleNormal(cell.x + 1, cell.y + 1), t.x);
    return Normalized(Lerp(near, far, t.y));
}

HeightField::Location HeightField::Locate(Vec3 point) const {
    const int cells = Resolution() - 1;
    const Vec2 steps = ToGround(point - Corner()) / Spacing();
    const Vec2 inside{Confine(steps.x, static_cast<float>(cells)),
                      Confine(steps.y, static_cast<float>(cells))};
    // On the far edge the whole steps equal `cells`, and the corner beyond would lie off the grid.
    // With 257 samples, step 256 becomes cell 255 with fraction 1.
    const Int2 cell = glm::min(Int2(inside), cells - 1);
    return {cell, inside - Vec2(cell)};
}

} // namespace engine
