#pragma once

#include "engine/terrain/HeightField.h"
#include "engine/terrain/SplatMap.h"

#include <string>
#include <string_view>

namespace engine {

/// One texture of the ground; `SplatMap` says where it shows.
struct GroundLayer {
    std::string texture;
    /// Metres from one repeat of the texture to the next.
    float tileSize = 8.0f;
};

/// Small plants, drawn near the camera as upright cut-out pictures.
struct DetailLayer {
    std::string texture;
    /// Width and height of one plant.
    Vec2 size{1.0f, 0.5f};
    /// Plants in each cell. The grid spans the whole terrain.
    Grid<std::uint8_t> density;
};

/// A model that the terrain shows many times: a tree, but as well a bush, a rock or a fence.
struct TreeKind {
    enum class Solid { None, Trunk, Box };

    std::string model;
    Solid solid = Solid::None;
    /// Width, height and length of the solid part at scale 1. It stands on the model's origin; a
    /// trunk is round and ignores the length.
    Vec3 solidSize{1.0f};
    /// The physics layer of the solid part.
    int layer = 0;
};

/// One planted `TreeKind`.
struct Tree {
    /// In world space.
    Vec3 position{};
    float yaw = 0.0f;
    float scale = 1.0f;
    int kind = 0;
};

/// All that a baked ".terrain" file holds. Every grid in it spans the square of `heights`.
struct TerrainData {
    static constexpr int MaxDetailLayers = 8;
    static constexpr int MaxTreeKinds = 64;
    static constexpr int MaxTrees = 100'000;
    static constexpr Texel NeutralTint{128, 128, 128, 255};

    /// Throws an `Error` naming `source` unless the file is sound in every value.
    static TerrainData Parse(std::string_view bytes, std::string_view source);
    std::string Serialize() const;

    HeightField heights;
    /// At least one and at most `SplatMap::MaxLayers`.
    std::vector<GroundLayer> layers{GroundLayer{}};
    SplatMap splat{1};
    /// Multiplies the ground's colour, with 128 for 1: no two fields have quite the same shade.
    Grid<Texel> tint{1, NeutralTint};
    std::vector<DetailLayer> details;
    std::vector<TreeKind> treeKinds;
    std::vector<Tree> trees;
};

} // namespace engine
