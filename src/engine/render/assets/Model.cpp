/*
 * Parses binary glTF into a tree of posed nodes with meshes, and finds nodes or merges them into
 * one mesh. `Model::Parse` has a `GltfReader` do the work: its constructor checks the description,
 * lets tinygltf take the file apart, then reads the textures and after them the meshes that refer
 * to them; `ReadRoots` then builds the nodes around those meshes. Vectors, rotations, uvs and
 * triangle order change convention on the way. Errors thrown below surface from `Parse` with the
 * source's name in front.
 */
#include "engine/render/assets/Model.h"

#include "engine/core/Error.h"
#include "engine/core/Json.h"
#include "engine/render/assets/DecodeBudget.h"

#include <glm/gtc/quaternion.hpp>
#include <tiny_gltf.h>

#include <cstring>
#include <numeric>
#include <set>

namespace engine {
namespace {

// Bounds the recursion of `ReadNode`, and so that of `FindNode` and `Flatten` over the tree it
// returns.
constexpr int DeepestNesting = 64;
/// Many parts may share one list, so a small file could ask for any amount of memory.
constexpr std::size_t MostValues = 2'000'000;

/// glTF is right-handed with +x to a model's left.
Vec3 ToOurSpace(Vec3 vector) {
    return {-vector.x, vector.y, vector.z};
}

// Mirroring x keeps turns about the x axis and reverses those about y and z.
Quat ToOurSpace(Quat rotation) {
    return {rotation.w, rotation.x, -rotation.y, -rotation.z};
}

// glTF gives colour factors and vertex colours in linear light, while alpha has no such curve.
Color FromLinear(Vec4 color) {
    return {LinearToSrgb(color.x), LinearToSrgb(color.y), LinearToSrgb(color.z), color.w};
}

// Components that the file leaves out keep the fallback's. The test comes after narrowing, since
// 1e300 is a finite double but an infinite float.
Vec4 ToVector(std::span<const double> numbers, Vec4 fallback) {
    for (int i = 0; i < std::min<int>(4, std::ssize(numbers)); ++i) {
        fallback[i] = static_cast<float>(numbers[i]);
        if (!std::isfinite(fallback[i])) throw Error("it holds too large a number");
    }
    return fallback;
}

// The bounds check for indices taken from the file; an absent one is -1 and is refused as well.
template <class T>
const T& Item(const std::vector<T>& list, int index) {
    if (index < 0 || index >= std::ssize(list)) throw Error("it refers to a part that it lacks");
    return list[index];
}

// The bytes may lie at an unaligned address, so they are copied rather than cast. A normalized
// byte of 51 reads as 51 / 255 = 0.2.
template <class T>
double ReadNumber(const unsigned char* bytes, bool isNormalized) {
    T value;
    std::memcpy(&value, bytes, sizeof value);
    return isNormalized ? static_cast<double>(value) / std::numeric_limits<T>::max() : value;
}

float ReadComponent(const unsigned char* bytes, const tinygltf::Accessor& accessor) {
    switch (accessor.componentType) {
    case TINYGLTF_COMPONENT_TYPE_FLOAT: return ReadNumber<float>(bytes, false);
    case TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT: return ReadNumber<std::uint32_t>(bytes, false);
    case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT:
        return ReadNumber<std::uint16_t>(bytes, accessor.normalized);
    case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE:
        return ReadNumber<std::uint8_t>(bytes, accessor.normalized);
    default: throw Error("it holds numbers of an unsupported type");
    }
}

/// Gives every triangle its own vertices, facing squarely outward.
void ShadeFlat(MeshPart& part) {
    std::vector<Vertex> corners;
    for (const std::uint32_t index : part.indices) {
        corners.push_back(Item(part.vertices, static_cast<int>(index)));
    }
    for (std::size_t i = 0; i + 2 < corners.size(); i += 3) {
        const Vec3 origin = corners[i].position;
        // The cross product points outward only for corners in our clockwise order, so `ReadPart`
        // reverses the indices first. Its length is twice the triangle's area.
        const Vec3 normal =
            Cross(corners[i + 1].position - origin, corners[i + 2].position - origin);
        corners[i].normal = corners[i + 1].normal = corners[i + 2].normal = normal;
    }
    part.vertices = std::move(corners);
    std::iota(part.indices.begin(), part.indices.end(), 0u);
}

/// The library follows nested values by recursion, however deep; our own parser has a limit.
void CheckDescription(std::string_view file) {
    // A binary glTF file opens with a 12-byte header; then come the first chunk's length and type,
    // four bytes each, and its JSON text at byte 20.
    constexpr std::size_t LengthOffset = 12;
    constexpr std::size_t TextOffset = 20;
    if (file.size() < TextOffset) throw Error("it is cut short");
    std::uint32_t length = 0;
    std::memcpy(&length, &file[LengthOffset], sizeof length);
    // Only the throw matters here, as tinygltf parses the text again. A length beyond the end is
    // cut off by `substr`.
    Json::Parse(file.substr(TextOffset, length), "its description");
}

/// Turns the library's view of a file into ours, trusting none of its indices or sizes.
class GltfReader {
public:
    GltfReader(std::string_view bytes, const Model::TextureSource& textures);

    std::vector<ModelNode> ReadRoots();

private:
    ModelNode ReadNode(int index, int depth);
    std::shared_ptr<Mesh> ReadMesh(const tinygltf::Mesh& mesh) const;
    MeshPart ReadPart(const tinygltf::Primitive& primitive) const;
    Material ReadMaterial(const tinygltf::Material& material) const;
    std::shared_ptr<const Texture> ReadEmbeddedTexture(const tinygltf::Image& image) const;
    /// Missing components read as 1.
    std::vector<Vec4> ReadValues(int accessorIndex) const;
    std::span<const unsigned char> ReadView(int index) const;

    tinygltf::Model _file;
    // Runs parallel to the file's images, not to its textures, which reach it through their
    // `source`.
    std::vector<std::shared_ptr<const Texture>> _textures;
    std::vector<std::shared_ptr<Mesh>> _meshes;
    mutable std::size_t _valuesRead = 0;
    // Filled by `ReadNode` and not cleared, so a second `ReadRoots` would take its nodes for
    // repeated ones.
    std::set<int> _usedNodes;
    std::set<std::string> _usedNames;
};

GltfReader::GltfReader(std::string_view bytes, const Model::TextureSource& textures) {
    CheckDescription(bytes);
    tinygltf::TinyGLTF loader;
    // A model may come from a stranger, so it opens no file by itself.
    loader.SetFsCallbacks({[](const std::string&, void*) { return false; },
                           [](const std::string& path, void*) { return path; },
                           [](auto*, auto*, const std::string&, void*) { return false; }, nullptr,
                           nullptr});
    // Leaves pictures packed, so that `Image::Decode` unpacks them later under its own size limit
    // and the budget.
    loader.SetImageLoader(
        [](auto*, int, auto*, auto*, int, int, auto*, int, void*) { return true; }, nullptr);
    std::string error;
    std::string warning;
    if (!loader.LoadBinaryFromMemory(&_file, &error, &warning,
                                     reinterpret_cast<const unsigned char*>(bytes.data()),
                                     static_cast<unsigned>(bytes.size()))) {
        throw Error("{}", error.substr(0, error.find('\n')));
    }
    // Textures come before meshes, because the meshes' materials look them up.
    for (const tinygltf::Image& image : _file.images) {
        _textures.push_back(image.uri.empty() ? ReadEmbeddedTexture(image) : textures(image.uri));
    }
    for (const tinygltf::Mesh& mesh : _file.meshes) {
        _meshes.push_back(ReadMesh(mesh));
    }
}

std::vector<ModelNode> GltfReader::ReadRoots() {
    std::vector<ModelNode> roots;
    // A file without a default scene has -1 here, which becomes the first scene; a file with no
    // scene at all is refused.
    for (const int index : Item(_file.scenes, std::max(_file.defaultScene, 0)).nodes) {
        roots.push_back(ReadNode(index, 0));
    }
    return roots;
}

void ReadPose(const tinygltf::Node& source, ModelNode& node) {
    // A matrix is stored column by column. Its third and second columns give the forward and up
    // directions, its column lengths the scale, and a negative determinant means a mirrored node,
    // noted as a negative x scale.
    if (source.matrix.size() == 16) {
        const auto column = [&](int i) {
            return Vec3(ToVector(std::span(source.matrix).subspan(i * 4), {}));
        };
        node.position = column(3);
        node.rotation = LookRotation(column(2), column(1));
        node.scale = {Length(column(0)), Length(column(1)), Length(column(2))};
        node.scale.x *= Sign(Dot(Cross(column(0), column(1)), column(2)));
    } else {
        // glTF stores rotations as x, y, z, w, whereas the constructor takes w first.
        const Vec4 rotation = ToVector(source.rotation, {0, 0, 0, 1});
        node.position = ToVector(source.translation, {});
        node.rotation = glm::normalize(Quat(rotation.w, Vec3(rotation)));
        node.scale = ToVector(source.scale, Vec4(1.0f));
    }
    // The scale needs no change: mirroring x before and after it cancels out.
    node.position = ToOurSpace(node.position);
    node.rotation = ToOurSpace(node.rotation);
}

ModelNode GltfReader::ReadNode(int index, int depth) {
    // A node met twice is either shared by two parents or part of a loop, and neither is a tree.
    // Roots have depth 0.
    if (depth > DeepestNesting || !_usedNodes.insert(index).second) {
        throw Error("its nodes do not form a tree");
    }
    const tinygltf::Node& source = Item(_file.nodes, index);
    ModelNode node{.name = source.name.empty() ? "Node" : source.name};
    // Settings find a node's mesh by its name.
    while (!_usedNames.insert(node.name).second) {
        // A second "Wheel" at index 7 becomes "Wheel_7", and "Wheel_7_7" if that is taken too.
        node.name += fmt::format("_{}", index);
    }
    ReadPose(source, node);
    if (source.mesh >= 0) node.mesh = Item(_meshes, source.mesh);
    for (const int child : source.children) {
        node.children.push_back(ReadNode(child, depth + 1));
    }
    return node;
}

std::shared_ptr<Mesh> GltfReader::ReadMesh(const tinygltf::Mesh& mesh) const {
    std::vector<MeshPart> parts;
    for (const tinygltf::Primitive& primitive : mesh.primitives) {
        if (primitive.mode != TINYGLTF_MODE_TRIANGLES) throw Error("only triangles can be drawn");
        parts.push_back(ReadPart(primitive));
    }
    return std::make_shared<Mesh>(std::move(parts));
}

MeshPart GltfReader::ReadPart(const tinygltf::Primitive& primitive) const {
    const auto attribute = [&](const char* name) {
        const auto found = primitive.attributes.find(name);
        return found == primitive.attributes.end() ? std::vector<Vec4>()
                                                   : ReadValues(found->second);
    };
    const std::vector<Vec4> positions = attribute("POSITION");
    const std::vector<Vec4> normals = attribute("NORMAL");
    const std::vector<Vec4> uvs = attribute("TEXCOORD_0");
    const std::vector<Vec4> colors = attribute("COLOR_0");

    MeshPart part;
    for (std::size_t i = 0; i < positions.size(); ++i) {
        Vertex& vertex = part.vertices.emplace_back(Vertex{ToOurSpace(Vec3(positions[i]))});
        if (i < normals.size()) vertex.normal = ToOurSpace(Vec3(normals[i]));
        // glTF measures v down from the top of the picture, ours up from the bottom, since images
        // are stored y up.
        if (i < uvs.size()) vertex.uv = {uvs[i].x, 1.0f - uvs[i].y};
        if (i < colors.size()) vertex.color = Pixel::From(FromLinear(colors[i]));
        // Without an index list, the vertices are taken in threes as they come.
        if (primitive.indices < 0) part.indices.push_back(static_cast<std::uint32_t>(i));
    }
    if (primitive.indices >= 0) {
        for (const Vec4& index : ReadValues(primitive.indices)) {
            // Indices have passed through floats, which are exact up to 2^24, well above the most
            // vertices that `MostValues` allows. A negative one wraps to a huge number, which
            // `Item` or the `Mesh` constructor refuses.
            part.indices.push_back(static_cast<std::uint32_t>(SaturatingInt(index.x)));
        }
    }
    // glTF's triangles run anticlockwise.
    std::ranges::reverse(part.indices);
    if (normals.empty()) ShadeFlat(part);
    if (primitive.material >= 0) {
        part.material = ReadMaterial(Item(_file.materials, primitive.material));
    }
    return part;
}

Material GltfReader::ReadMaterial(const tinygltf::Material& source) const {
    const tinygltf::PbrMetallicRoughness& surface = source.pbrMetallicRoughness;
    Material material;
    material.color = FromLinear(ToVector(surface.baseColorFactor, Vec4(1.0f)));
    material.isLit = !source.extensions.contains("KHR_materials_unlit");
    material.isTwoSided = source.doubleSided;
    if (const int texture = surface.baseColorTexture.index; texture >= 0) {
        material.texture = Item(_textures, Item(_file.textures, texture).source);
    }
    if (source.alphaMode == "MASK") material.blend = Blend::Cutout;
    if (source.alphaMode == "BLEND") material.blend = Blend::Alpha;
    return material;
}

std::shared_ptr<const Texture> GltfReader::ReadEmbeddedTexture(const tinygltf::Image& image) const {
    const std::span bytes = ReadView(image.bufferView);
    return std::make_shared<Texture>(Image::Decode(
        {reinterpret_cast<const char*>(bytes.data()), bytes.size()}, "an embedded texture"));
}

std::vector<Vec4> GltfReader::ReadValues(int accessorIndex) const {
    const tinygltf::Accessor& accessor = Item(_file.accessors, accessorIndex);
    // `ReadView` must come first: it proves that `accessor.bufferView` is a valid index, which the
    // line for the stride relies on.
    const std::span bytes = ReadView(accessor.bufferView);
    const int width = tinygltf::GetComponentSizeInBytes(accessor.componentType);
    const int components = tinygltf::GetNumComponentsInType(accessor.type);
    const int stride = accessor.ByteStride(_file.bufferViews[accessor.bufferView]);
    if (width <= 0 || components <= 0 || components > 4 || stride <= 0 ||
        accessor.sparse.isSparse) {
        throw Error("it holds a list of an unsupported kind");
    }
    // Returns before `count - 1` below could wrap around.
    if (accessor.count == 0) return {};
    // The last item needs only its own bytes, not a full stride: 3 positions of 12 bytes at a
    // stride of 32 take 2 * 32 + 12 = 76 bytes.
    if (accessor.count > bytes.size() || accessor.byteOffset > bytes.size() ||
        accessor.byteOffset + (accessor.count - 1) * stride + width * components > bytes.size()) {
        throw Error("a list runs past the end of its data");
    }

    _valuesRead += accessor.count;
    if (_valuesRead > MostValues) throw Error("it has too many vertices");
    // Even a mere index becomes a whole vertex where a part is shaded flat.
    DecodeBudget::Spend(accessor.count * sizeof(Vertex));
    std::vector values(accessor.count, Vec4(1.0f));
    for (std::size_t i = 0; i < values.size(); ++i) {
        for (int c = 0; c < components; ++c) {
            values[i][c] =
                ReadComponent(&bytes[accessor.byteOffset + i * stride + c * width], accessor);
            if (!std::isfinite(values[i][c])) throw Error("it holds a value that is no number");
        }
    }
    return values;
}

std::span<const unsigned char> GltfReader::ReadView(int index) const {
    const tinygltf::BufferView& view = Item(_file.bufferViews, index);
    const std::span bytes(Item(_file.buffers, view.buffer).data);
    // Subtracting rather than adding keeps a huge length from wrapping past the test.
    if (view.byteOffset > bytes.size() || view.byteLength > bytes.size() - view.byteOffset) {
        throw Error("a view runs past the end of its buffer");
    }
    return bytes.subspan(view.byteOffset, view.byteLength);
}

// Looks depth first, a node before its children. The pointer leads into `nodes` and lasts as long
// as they stay unchanged.
const ModelNode* FindNode(const std::vector<ModelNode>& nodes, std::string_view name) {
    for (const ModelNode& node : nodes) {
        if (node.name == name) return &node;
        if (const ModelNode* const found = FindNode(node.children, name)) return found;
    }
    return nullptr;
}

void Flatten(const std::vector<ModelNode>& nodes, const Mat4& parent,
             std::vector<MeshPart>& parts) {
    for (const ModelNode& node : nodes) {
        // The parent's matrix stands on the left, so a vertex goes through its own node's pose
        // first.
        const Mat4 matrix = parent * Compose(node.position, node.rotation, node.scale);
        for (const MeshPart& part : node.mesh ? node.mesh->Parts() : std::span<const MeshPart>()) {
            // Parts of one look are gathered, so that a flattened model has one part for each look
            // instead of one for each node.
            auto same = std::ranges::find_if(parts, [&](const MeshPart& other) {
                return other.material.LooksLike(part.material);
            });
            if (same == parts.end()) same = parts.insert(same, {.material = part.material});
            same->Append(part, matrix);
        }
        Flatten(node.children, matrix, parts);
    }
}

} // namespace

Model Model::Parse(std::string_view bytes, std::string_view source, const TextureSource& textures) {
    try {
        Model model;
        model.roots = GltfReader(bytes, textures).ReadRoots();
        return model;
    } catch (const std::exception& problem) {
        throw Error("{}: not a usable glTF model: {}", source, problem.what());
    }
}

const ModelNode* Model::Find(std::string_view name) const {
    return FindNode(roots, name);
}

std::shared_ptr<Mesh> Model::Flattened() const {
    std::vector<MeshPart> parts;
    Flatten(roots, Mat4(1.0f), parts);
    return std::make_shared<Mesh>(std::move(parts));
}

} // namespace engine
