#pragma once

#include "assets/terrain/Area.h"
#include "engine/core/Random.h"
#include "engine/navigation/NavigationData.h"

namespace assets::terrain {

/// A terrain in the making, with the names and marks that only its baking needs.
struct Landscape {
    /// How a recipe's model is planted.
    struct Species {
        std::string name;
        /// The range of scales.
        Vec2 scale{1.0f};
    };

    /// Level ground with the recipe's layers and models, and no feature yet.
    explicit Landscape(const Json& recipe);

    float Size() const { return data.heights.Size(); }
    float HeightAt(Vec2 point) const { return data.heights.HeightAt(engine::FromGround(point)); }
    bool IsUnderWater(Vec2 point) const { return waterLevel && HeightAt(point) < *waterLevel; }
    Lattice Samples() const;
    Lattice Texels() const { return Lattice::OfCells(weights.Resolution(), Size()); }

    /// The index of the layer that `name` names.
    int Layer(const Json& name) const;
    /// The indices of the tree kinds that `names`, one or a list, name.
    std::vector<int> Kinds(const Json& names) const;

    engine::TerrainData data;
    std::optional<float> waterLevel;
    std::vector<std::string> layerNames;
    /// In step with `data.treeKinds`.
    std::vector<Species> species;

    // One cell a texel.
    engine::Grid<engine::SplatMap::Weights> weights;
    engine::Grid<Vec3> tint;
    /// Where nothing is planted: roads, pads and clearings.
    engine::NavigationData::Mask cleared;
    engine::NavigationData::Mask thickets;
};

/// One entry of a recipe's "features".
struct Feature {
    const Json& settings;
    Area area;
    /// Picks the feature's own noise field.
    int seed;

    /// The same numbers each time it is asked for.
    engine::RandomSource Dice() const { return engine::RandomSource(static_cast<unsigned>(seed)); }
};

} // namespace assets::terrain
