#pragma once

#include "engine/render/assets/Mesh.h"

#include <functional>

namespace engine {

/// One named piece of a model, posed relative to its parent.
struct ModelNode {
    std::string name;
    Vec3 position{};
    Quat rotation = NoRotation;
    Vec3 scale{1.0f};
    /// None for a mere marker or pivot.
    std::shared_ptr<Mesh> mesh;
    std::vector<ModelNode> children;
};

/// The contents of a binary glTF file, converted to our space: glTF's +z stays forward.
struct Model : Asset {
    /// Fetches a picture that the file refers to by a relative path.
    using TextureSource = std::function<std::shared_ptr<const Texture>(const std::string& uri)>;

    static std::shared_ptr<Model> Load(const std::string& path);
    /// Throws an `Error` naming `source` for a corrupt file.
    static Model Parse(std::string_view bytes, std::string_view source,
                       const TextureSource& textures);

    /// By its name, which is unique in the model.
    const ModelNode* Find(std::string_view name) const;
    /// All nodes in their poses, as one mesh.
    std::shared_ptr<Mesh> Flattened() const;

    std::vector<ModelNode> roots;
};

/// Describes a model as a template: an object with a child for each node, and a `MeshRenderer` on
/// those that have a mesh.
Json ImportModel(const std::string& path);

} // namespace engine
