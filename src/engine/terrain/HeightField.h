#pragma once

#include "engine/terrain/Grid.h"

namespace engine {

class ByteReader;
class ByteWriter;

/// The shape of the ground: a square centred on the world origin, with heights in metres between
/// 0 and `MaxHeight`. Sample (0, 0) is the corner with the lowest x and z.
///
/// Each cell is two flat triangles that share the diagonal from (x, z) to (x + 1, z + 1). Whoever
/// draws or collides with the ground splits it the same way.
class HeightField {
public:
    static constexpr float MaxHeight = 512.0f;
    static constexpr float MinSize = 16.0f;
    static constexpr float MaxSize = 4096.0f;
    static constexpr int MaxResolution = 2049;

    /// Level ground, `size` metres and `resolution` samples a side.
    HeightField(float size, int resolution, float height = 0.0f);

    static HeightField Read(ByteReader& reader);
    void Write(ByteWriter& writer) const;

    float Size() const { return _size; }
    int Resolution() const { return _samples.Resolution(); }
    /// Metres from one sample to the next.
    float Spacing() const { return _size / static_cast<float>(Resolution() - 1); }
    /// The world position of the corner with the lowest x and z, at height 0.
    Vec3 Corner() const { return {-_size * 0.5f, 0.0f, -_size * 0.5f}; }
    bool Contains(Vec3 point) const;

    const Grid<float>& Samples() const { return _samples; }
    /// Samples beyond the edge read as the nearest one.
    float Sample(int x, int z) const { return _samples.Clamped(x, z); }
    /// Does nothing beyond the edge.
    void SetSample(int x, int z, float height);
    /// Counts the writes, so that what was built from the heights can tell when it is stale.
    unsigned Revision() const { return _revision; }

    Vec3 SamplePosition(int x, int z) const;
    Vec3 SampleNormal(int x, int z) const;

    /// The ground's height above or below `point`; beyond the edge, the height at the edge.
    float HeightAt(Vec3 point) const;
    /// The smooth normal there, blended from the surrounding samples.
    Vec3 NormalAt(Vec3 point) const;

private:
    struct Location {
        Int2 cell;
        Vec2 fraction;
    };
    Location Locate(Vec3 point) const;

    float _size;
    Grid<float> _samples;
    unsigned _revision = 0;
};

} // namespace engine
