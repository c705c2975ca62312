#pragma once

#include "assets/driver/Vocabulary.h"

#include <string>
#include <vector>

namespace assets {

struct ModelVertex {
    Vec3 position{}; ///< From the node's pivot.
    Vec3 normal{};
    Vec3 color{}; ///< Linear.
    Vec2 uv{};

    bool operator==(const ModelVertex&) const = default;
};

/// A part of a model that can move on its own.
struct ModelNode {
    std::string name;
    int parent = -1;                    ///< An earlier node, or -1 for the root.
    Vec3 pivot{};                       ///< In the model's space.
    Json texture;                       ///< A picture recipe, or null.
    std::vector<ModelVertex> triangles; ///< Three vertices each.
};

/// A flat-shaded model in the game's space. The first node is the root.
struct Model {
    std::vector<ModelNode> nodes;
};

} // namespace assets
