/*
 * Draws mesh parts with as few calls as it can. Draws are sorted or split into runs of equal
 * state, and `Apply` sets the device once for each run. Within a run, many copies of a large part
 * go out as instances from a cached upload, while the others are transformed here and gathered in
 * `_merged`, which `DrawMerged` sends and empties before the next state is set. Blended draws keep
 * their order from far to near and are only merged with their neighbours.
 */
#include "engine/render/gl/MeshPass.h"

#include "engine/render/gl/Runs.h"

#include <tuple>

namespace engine::gl {
namespace {

/// Below this many vertices in all, moving them on the processor is cheaper than a call. It also
/// bounds the number of calls by the number of vertices in view.
constexpr std::size_t FewestInstancedVertices = 4000;

Geometry MakeGeometry() {
    using enum Attribute;
    // The first list is read for each vertex, the second for each instance: four columns of the
    // model matrix, the color, and the texture's scale and offset.
    return Geometry({Float3, Float3, Float2, Pixel},
                    {Float3, Float3, Float3, Float3, Float4, Float4});
}

std::vector<Geometry> Upload(const Mesh& mesh) {
    std::vector<Geometry> parts;
    for (const MeshPart& part : mesh.Parts()) {
        Geometry& geometry = parts.emplace_back(MakeGeometry());
        geometry.SetVertices(part.vertices);
        geometry.SetIndices(part.indices);
    }
    return parts;
}

/// Draws with equal states can share a call.
auto StateOf(const Material& material, bool isDepthOnly) {
    // For depth alone a texture matters only where it cuts holes, so other materials can share a
    // call there. Color and texture scale are not part of the state, as they travel with each
    // instance or vertex.
    const bool needsTexture = !isDepthOnly || material.blend == Blend::Cutout;
    return std::tuple(material.blend, needsTexture ? material.texture.get() : nullptr,
                      material.isLit && !isDepthOnly, material.isTwoSided, material.stage);
}

bool IsMirrored(const MeshDraw& draw) {
    // A negative determinant means that the model turns the winding of its triangles round, so
    // instances drawn with the part's own indices would lose the wrong faces to culling.
    return Dot(Cross(draw.model[0], draw.model[1]), draw.model[2]) < 0.0f;
}

DrawState::Mix MixOf(Blend blend) {
    switch (blend) {
    case Blend::Alpha: return DrawState::Mix::Alpha;
    case Blend::Additive: return DrawState::Mix::Add;
    default: return DrawState::Mix::Replace;
    }
}

} // namespace

void AddDraws(std::vector<MeshDraw>& draws, const Mesh& mesh, const Material* material,
              const Mat4& model, float distance) {
    for (const MeshPart& part : mesh.Parts()) {
        // Without a material the part's own is used. Only pointers are stored, so the mesh and
        // material must outlive the list.
        draws.push_back({&mesh, &part, material ? material : &part.material, model, distance});
    }
}

MeshPass::MeshPass(Device& device) : _device(device), _stream(MakeGeometry()) {
    // Merged vertices are already placed and tinted, so a single default instance serves all of
    // them.
    _stream.SetInstances(std::array{Instance()});
}

void MeshPass::DrawSolid(std::span<MeshDraw> draws) {
    DrawGroups(draws, false);
}

void MeshPass::DrawDepth(std::span<MeshDraw> draws) {
    DrawGroups(draws, true);
}

void MeshPass::DrawInOrder(std::span<MeshDraw> draws) {
    // Draws at equal distance keep the order they came in, so they do not swap from picture to
    // picture.
    std::ranges::stable_sort(draws, std::greater(), &MeshDraw::distance);
    const auto state = [](const MeshDraw& draw) { return StateOf(*draw.material, false); };
    ForEachRun(draws, state, [&](std::span<MeshDraw> run) {
        Apply(*run.front().material, false);
        for (const MeshDraw& draw : run) {
            Merge(draw);
        }
        DrawMerged();
    });
}

void MeshPass::DrawGroups(std::span<MeshDraw> draws, bool isDepthOnly) {
    const auto state = [&](const MeshDraw& draw) { return StateOf(*draw.material, isDepthOnly); };
    const auto part = [](const MeshDraw& draw) { return draw.part; };
    std::ranges::sort(draws, {}, [&](const MeshDraw& draw) {
        // State and part come first to make the runs unbroken. Within a part the nearest goes
        // first, so that it can hide what lies behind.
        return std::tuple(state(draw), draw.part, draw.distance);
    });
    ForEachRun(draws, state, [&](std::span<MeshDraw> group) {
        Apply(*group.front().material, isDepthOnly);
        ForEachRun(group, part, [&](std::span<MeshDraw> copies) {
            const std::size_t vertices = copies.size() * copies.front().part->vertices.size();
            // A part of 40 vertices is instanced from 100 copies on; 99 copies are merged.
            if (vertices >= FewestInstancedVertices && std::ranges::none_of(copies, IsMirrored)) {
                DrawInstanced(copies);
                return;
            }
            for (const MeshDraw& draw : copies) {
                Merge(draw);
            }
        });
        // Instanced copies have gone out by now, but under the same state. If nothing was merged,
        // the device skips the empty draw.
        DrawMerged();
    });
}

void MeshPass::Apply(const Material& material, bool isDepthOnly) {
    const bool isInWorld = material.stage == DrawStage::World;
    const bool isCutout = material.blend == Blend::Cutout;
    const bool isLit = material.isLit && !isDepthOnly;
    const bool isTextured = material.texture && (isCutout || !isDepthOnly);
    _device.Use("Mesh", {When(isLit, "LIT"), When(isLit && _device.HasShadows(), "SHADOWED"),
                         When(isTextured, "TEXTURED"), When(isCutout, "CUTOUT"),
                         When(material.blend == Blend::Additive, "ADDITIVE"),
                         When(material.IsSeeThrough(), "SEE_THROUGH"),
                         When(isInWorld && !isDepthOnly, "HAZY"), When(isDepthOnly, "DEPTH_ONLY")});
    if (isTextured) _device.Bind(*material.texture, Unit::Picture, GL_REPEAT);
    // Only what belongs to the world is tested against depth.
    _device.SetState({MixOf(material.blend), isInWorld, material.isTwoSided});
}

void MeshPass::DrawInstanced(std::span<const MeshDraw> copies) {
    _instances.clear();
    for (const auto& [mesh, part, material, model, distance] : copies) {
        _instances.push_back({{Vec3(model[0]), Vec3(model[1]), Vec3(model[2]), Vec3(model[3])},
                              material->color.ToVec4(),
                              {material->textureScale, material->textureOffset}});
    }
    const Mesh& mesh = *copies.front().mesh;
    std::vector<Geometry>& parts = _meshes.Get(mesh, [&] { return Upload(mesh); });
    // The uploads lie in the order of the mesh's parts, so a part's place in the mesh finds its
    // geometry. The part must therefore belong to this very mesh.
    Geometry& geometry = parts[copies.front().part - mesh.Parts().data()];
    geometry.SetInstances(_instances);
    _device.Draw(geometry, _instances.size());
}

void MeshPass::Merge(const MeshDraw& draw) {
    const Material& material = *draw.material;
    _merged.Append(*draw.part, draw.model);
    // White changes no color, and without a texture the coordinates are not read, so the loop can
    // be spared.
    if (material.color == Colors::White && !material.texture) return;
    // Only the vertices just appended are touched; those before them already have their own
    // material applied.
    for (Vertex& vertex : std::span(_merged.vertices).last(draw.part->vertices.size())) {
        vertex.color = Pixel::From(vertex.color.ToColor() * material.color);
        vertex.uv = vertex.uv * material.textureScale + material.textureOffset;
    }
}

void MeshPass::DrawMerged() {
    _stream.SetVertices(_merged.vertices);
    _stream.SetIndices(_merged.indices);
    _device.Draw(_stream);
    // Clearing keeps the memory for the next group.
    _merged.vertices.clear();
    _merged.indices.clear();
}

} // namespace engine::gl
