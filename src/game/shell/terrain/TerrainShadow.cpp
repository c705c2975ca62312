/*
 * Drapes a grid mesh over the terrain as a cheap shadow. The first frame decides whether the
 * component stays at all, then finds the sun and builds the grid. Each late frame checks distance
 * and view angle, and only for a visible patch samples the terrain again and places the object.
 * The sun and its offset are static, so one search serves all the shadows.
 */
#include "game/shell/terrain/TerrainShadow.h"

#include "engine/render/Graphics.h"
#include "engine/render/components/Light.h"
#include "engine/render/components/MeshRenderer.h"
#include "engine/scene/reflection/TypeBuilder.h"
#include "engine/terrain/Terrain.h"

namespace Zelkova {

using namespace engine;

namespace {

/// The cosine of the widest angle off the view at which a shadow is still drawn.
constexpr float MinViewAlignment = 0.1f;

/// About two vertices for each sample of the terrain.
int VertexCount(float metres, const Terrain& terrain) {
    // A side of 10 over samples 1 apart gets 20 vertices. The minimum of 2 keeps `columns - 1` and
    // `rows - 1` from being zero divisors in `BuildMesh`.
    return std::max(CeilToInt(2.0f * metres / terrain.Heights().Spacing()), 2);
}

std::vector<int> GridTriangles(int columns, int rows) {
    std::vector<int> indices;
    for (int row = 0; row + 1 < rows; ++row) {
        for (int column = 0; column + 1 < columns; ++column) {
            const int near = row * columns + column;
            const int far = near + columns;
            // Two triangles share the diagonal from `near` to `far + 1`. With 3 columns the first
            // cell gives 0, 3, 4 and 0, 4, 1.
            indices.insert(indices.end(), {near, far, far + 1, near, far + 1, near + 1});
        }
    }
    return indices;
}

} // namespace

void TerrainShadow::Describe(TypeBuilder<TerrainShadow>& type) {
    type.Setting("_worldWidth", &TerrainShadow::_worldWidth)
        .Setting("_worldLength", &TerrainShadow::_worldLength)
        .Setting("_visibleDistance", &TerrainShadow::_visibleDistance)
        .Setting("_heightOffset", &TerrainShadow::_heightOffset)
        .Setting("_shadowOffsetFactor", &TerrainShadow::_shadowOffsetFactor)
        .Setting("_fixedAlignment", &TerrainShadow::_fixedAlignment);
}

void TerrainShadow::OnFirstFrame() {
    _terrain = Terrain::Active();
    _renderer = Find<MeshRenderer>();
    if (Graphics::Get().QualityLevel() > 0 || !_terrain || !_renderer) return Destroy(Object());

    _camera.Subscribe();
    if (!_mainLight) FindMainLight();
    BuildMesh();
}

void TerrainShadow::OnLateFrame() {
    if (!_mesh || !_terrain) return;
    _renderer->SetEnabled(IsInView());
    if (!_renderer->IsEnabled()) return;

    UpdateMesh();
    if (_fixedAlignment) {
        Object().LookAlong(_shadowOffset);
    } else if (const SceneObject* parent = Object().Parent()) {
        Object().SetPosition(parent->Position() + _shadowOffset * _shadowOffsetFactor);
    }
}

void TerrainShadow::FindMainLight() {
    const std::vector<Light*>& lights = Graphics::Get().Active().lights;
    const auto sun = std::ranges::find(lights, LightType::Directional, &Light::Kind);
    // Without a directional light the reference stays empty, so the next shadow that starts
    // searches again.
    if (sun == lights.end()) return;
    _mainLight = *sun;
    _shadowOffset = Flat(_mainLight->Direction());
}

void TerrainShadow::BuildMesh() {
    const int columns = VertexCount(_worldWidth, *_terrain);
    const int rows = VertexCount(_worldLength, *_terrain);
    // For a length of 10, z runs from 0 to 10 with fixed alignment and from -5 to 5 otherwise.
    const Vec2 pivot(0.5f, _fixedAlignment ? 0.0f : 0.5f);

    std::vector<Vec2> uvs;
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < columns; ++column) {
            const Vec2 uv = uvs.emplace_back(Vec2(column, row) / Vec2(columns - 1, rows - 1));
            _vertices.push_back(FromGround((uv - pivot) * Vec2(_worldWidth, _worldLength)));
        }
    }
    const std::vector<Vec3> normals(_vertices.size(), Axis::Up);
    _mesh = std::make_shared<Mesh>(_vertices, uvs, normals, GridTriangles(columns, rows));
    UpdateMesh();
    _renderer->SetMesh(_mesh);
}

void TerrainShadow::UpdateMesh() {
    const Vec3 origin = Object().Position();
    const Vec3 right = Object().Right();
    const Vec3 forward = Object().Forward();
    for (Vec3& vertex : _vertices) {
        // Only y is rewritten, so x and z stay the grid's own coordinates. For an upright object
        // at height 10 over ground at 12, y becomes 2 plus the offset.
        const Vec3 point = origin + right * vertex.x + forward * vertex.z;
        vertex.y = _terrain->HeightAt(point) - point.y + _heightOffset;
    }
    _mesh->SetPositions(_vertices);
}

bool TerrainShadow::IsInView() {
    const SceneObject* const camera = _camera.Pose();
    if (!camera) return false;
    const Vec3 offset = Object().Position() - camera->Position();
    // The squared distance is compared first, which spares the square root for far patches. The
    // cosine limit of 0.1 lets the patch lie up to about 84 degrees off the view. Only the
    // object's position counts, not the corners of the grid.
    return SqrLength(offset) <= Square(_visibleDistance) &&
           Dot(camera->Forward(), Normalized(offset)) > MinViewAlignment;
}

} // namespace Zelkova
