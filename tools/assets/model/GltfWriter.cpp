/*
 * Encodes a model as a binary glTF file. Nodes are added in the model's order, and each brings
 * along its mesh, material and textures unless an equal one is already in the file. Everything
 * refers to everything else by index into the file's lists, while the raw bytes of vertices,
 * indices and painted pictures share one buffer. Finish then turns the whole into a string.
 */
#include "assets/model/GltfWriter.h"

#include "engine/core/Error.h"

#include <tiny_gltf.h>

#include <map>
#include <span>
#include <sstream>

namespace assets {
namespace {

/// glTF is right-handed with the same up and forward, so only x changes sign.
Vec3 ToGltf(Vec3 vector) {
    return {-vector.x, vector.y, vector.z};
}

std::vector<double> ToList(Vec3 vector) {
    return {vector.x, vector.y, vector.z};
}

// Returns the new item's index, the form in which glTF objects refer to each other.
template <class T>
int Append(std::vector<T>& list, T item) {
    list.push_back(std::move(item));
    return static_cast<int>(list.size()) - 1;
}

bool LookAlike(const ModelVertex& a, const ModelVertex& b) {
    constexpr float Tolerance = 1e-3f;
    return glm::distance(a.position, b.position) < Tolerance &&
           glm::distance(a.color, b.color) < Tolerance && a.uv == b.uv;
}

/// Distinct vertices, in glTF's space, and the triangles between them.
struct IndexedMesh {
    std::vector<Vec3> positions;
    std::vector<Vec3> normals;
    std::vector<Vec3> colors;
    std::vector<Vec2> uvs;
    std::vector<std::uint32_t> indices;
};

// Turns a plain list of corners, three to a triangle, into vertices and indices. A quad given as a
// b c, a c d becomes four vertices with the indices 0 1 2, 0 2 3, and after the final swap 0 2 1,
// 0 3 2. The length must be a multiple of three, as that swap works on whole triangles.
IndexedMesh Weld(const std::vector<ModelVertex>& triangles) {
    // Only the corners of one face agree in everything, and those lie close together in the list.
    constexpr std::size_t LookBack = 6;
    IndexedMesh mesh;
    for (std::size_t i = 0; i < triangles.size(); ++i) {
        const ModelVertex& vertex = triangles[i];
        // The search starts up to six corners back without passing the beginning: at 0 for corner
        // 2, at 4 for corner 10.
        std::size_t same = i - std::min(i, LookBack);
        while (same < i && triangles[same] != vertex)
            ++same;
        if (same < i) {
            // There is one index per corner read so far, so the earlier corner's place in the list
            // leads straight to its vertex.
            mesh.indices.push_back(mesh.indices[same]);
            continue;
        }
        mesh.indices.push_back(static_cast<std::uint32_t>(mesh.positions.size()));
        mesh.positions.push_back(ToGltf(vertex.position));
        mesh.normals.push_back(ToGltf(vertex.normal));
        mesh.colors.push_back(vertex.color);
        mesh.uvs.push_back(vertex.uv);
    }
    // Mirroring x turned every triangle over.
    for (std::size_t i = 0; i < mesh.indices.size(); i += 3)
        std::swap(mesh.indices[i + 1], mesh.indices[i + 2]);
    return mesh;
}

// Keeps pointers to the model's nodes and a reference to the paint function, so both must outlive
// it.
class GltfWriter {
public:
    explicit GltfWriter(const std::function<std::string(const Json&)>& paintPng)
        : _paintPng(paintPng) {
        _file.asset.version = "2.0";
        _file.buffers.emplace_back();
        _file.defaultScene = 0;
        _file.scenes.emplace_back();
    }

    // Adds exactly one node per call, which keeps the indices here equal to the model's. A parent
    // must therefore come before its children.
    void AddNode(const Model& model, const ModelNode& source) {
        const bool isRoot = source.parent < 0;
        // For a root this is a huge meaningless number, so it may be used only after a check of
        // `isRoot`.
        const auto parent = static_cast<std::size_t>(source.parent);
        tinygltf::Node node;
        node.name = source.name;
        // glTF places a node relative to its parent: a pivot at (3, 1, 0) below one at (1, 1, 0)
        // gives (2, 0, 0), and -2 for x once mirrored.
        if (!isRoot) node.translation = ToList(ToGltf(source.pivot - model.nodes[parent].pivot));
        if (!source.triangles.empty()) node.mesh = FindMesh(source);
        const int index = Append(_file.nodes, node);
        (isRoot ? _file.scenes[0].nodes : _file.nodes[parent].children).push_back(index);
    }

    std::string Finish() const {
        std::ostringstream stream;
        // The two flags ask for no pretty printing and for the binary form.
        if (!tinygltf::TinyGLTF().WriteGltfSceneToStream(&_file, stream, false, true)) {
            throw engine::Error("cannot encode the model {}", _file.nodes[0].name);
        }
        return stream.str();
    }

private:
    int AddView(std::span<const std::byte> bytes, int target) {
        std::vector<unsigned char>& data = _file.buffers[0].data;
        tinygltf::BufferView view;
        view.buffer = 0;
        view.byteOffset = data.size();
        view.byteLength = bytes.size();
        view.target = target;
        for (const std::byte byte : bytes)
            data.push_back(std::to_integer<unsigned char>(byte));
        // Pads the buffer to a multiple of four, from 5 bytes to 8 for instance, so that the next
        // view starts aligned as floats and 32-bit indices need. The view's length was taken
        // before and leaves the padding out.
        data.resize((data.size() + 3) / 4 * 4);
        return Append(_file.bufferViews, view);
    }

    template <class T>
    int AddAccessor(const std::vector<T>& values, int type) {
        // The element type decides: integers are taken for 32-bit indices, all else for vectors of
        // floats.
        constexpr bool IsIndex = std::is_integral_v<T>;
        tinygltf::Accessor accessor;
        accessor.bufferView =
            AddView(std::as_bytes(std::span(values)),
                    IsIndex ? TINYGLTF_TARGET_ELEMENT_ARRAY_BUFFER : TINYGLTF_TARGET_ARRAY_BUFFER);
        accessor.componentType =
            IsIndex ? TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT : TINYGLTF_COMPONENT_TYPE_FLOAT;
        accessor.count = values.size();
        accessor.type = type;
        return Append(_file.accessors, accessor);
    }

    // glTF demands the bounds of positions. The list must not be empty, which holds because
    // AddNode asks for a mesh only when a node has triangles.
    int AddPositions(const std::vector<Vec3>& positions) {
        const int index = AddAccessor(positions, TINYGLTF_TYPE_VEC3);
        Vec3 low = positions[0];
        Vec3 high = positions[0];
        for (const Vec3& position : positions) {
            low = glm::min(low, position);
            high = glm::max(high, position);
        }
        _file.accessors.back().minValues = ToList(low);
        _file.accessors.back().maxValues = ToList(high);
        return index;
    }

    /// A picture recipe is painted into the file; a name is that of a baked picture, which every
    /// model that names it shares.
    int AddTexture(const Json& picture) {
        tinygltf::Image image;
        if (picture.IsText()) {
            image.uri = "../textures/" + picture.AsText() + ".png";
        } else {
            const std::string png = _paintPng(picture);
            // Target 0 leaves the view's purpose open, as a picture is neither vertices nor
            // indices.
            image.bufferView = AddView(std::as_bytes(std::span(png)), 0);
            image.mimeType = "image/png";
        }
        tinygltf::Texture texture;
        texture.source = Append(_file.images, image);
        return Append(_file.textures, texture);
    }

    int FindMaterial(const Json& texture) {
        // The texture's JSON text is the key, so equal recipes share a material, and so do all
        // nodes without a texture.
        const auto [entry, isNew] = _materials.try_emplace(texture.Dump());
        if (isNew) {
            tinygltf::Material material;
            material.name = texture.IsNull() ? "Paint" : "Textured";
            // glTF takes a missing factor as 1, which would make everything metal.
            material.pbrMetallicRoughness.metallicFactor = 0.0;
            if (!texture.IsNull()) {
                material.pbrMetallicRoughness.baseColorTexture.index = AddTexture(texture);
            }
            entry->second = Append(_file.materials, material);
        }
        return entry->second;
    }

    /// Nodes that look alike, such as wheels, share a mesh and can be drawn in one call.
    int FindMesh(const ModelNode& node) {
        const auto twin = std::ranges::find_if(_meshSources, [&](const ModelNode* other) {
            return other->texture.Dump() == node.texture.Dump() &&
                   std::ranges::equal(other->triangles, node.triangles, LookAlike);
        });
        // A node's place in `_meshSources` is also its mesh's index, because both lists grow by
        // one together. AddMesh must thus be called from here alone.
        if (twin != _meshSources.end()) return static_cast<int>(twin - _meshSources.begin());
        _meshSources.push_back(&node);
        return AddMesh(node);
    }

    int AddMesh(const ModelNode& node) {
        const IndexedMesh welded = Weld(node.triangles);
        tinygltf::Primitive primitive;
        primitive.mode = TINYGLTF_MODE_TRIANGLES;
        primitive.material = FindMaterial(node.texture);
        primitive.indices = AddAccessor(welded.indices, TINYGLTF_TYPE_SCALAR);
        primitive.attributes["POSITION"] = AddPositions(welded.positions);
        primitive.attributes["NORMAL"] = AddAccessor(welded.normals, TINYGLTF_TYPE_VEC3);
        primitive.attributes["COLOR_0"] = AddAccessor(welded.colors, TINYGLTF_TYPE_VEC3);
        // Without a texture the coordinates would serve nothing, so they are left out of the file.
        if (!node.texture.IsNull()) {
            primitive.attributes["TEXCOORD_0"] = AddAccessor(welded.uvs, TINYGLTF_TYPE_VEC2);
        }
        tinygltf::Mesh mesh;
        mesh.name = node.name;
        mesh.primitives.push_back(primitive);
        return Append(_file.meshes, mesh);
    }

    const std::function<std::string(const Json&)>& _paintPng;
    tinygltf::Model _file;
    std::map<std::string, int> _materials;
    std::vector<const ModelNode*> _meshSources;
};

} // namespace

// Relies on the model listing parents before their children, and on at least one node, whose name
// an encoding error quotes.
std::string EncodeGlb(const Model& model, const std::function<std::string(const Json&)>& paintPng) {
    GltfWriter writer(paintPng);
    for (const ModelNode& node : model.nodes)
        writer.AddNode(model, node);
    return writer.Finish();
}

} // namespace assets
