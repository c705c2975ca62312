/*
 * Prepares a terrain in two stages and then draws its ground, trees and grass. `Groundwork` copies
 * the data and loads the files on the calling thread, then hands the slow work to a worker; a
 * `Landscape` collects the result and adds what needs the device. For each view `AddTrees` sorts
 * the trees into meshes and billboards, and `Draw` shows those billboards, so it has to come
 * second. Trees, splat changes and settings are read from the live terrain, which must therefore
 * still exist.
 */
#include "engine/render/landscape/Landscape.h"

#include "engine/core/Error.h"
#include "engine/core/Log.h"
#include "engine/render/Graphics.h"
#include "engine/scene/Workers.h"
#include "engine/scene/World.h"
#include "engine/scene/content/Assets.h"
#include "engine/terrain/Terrain.h"

namespace engine::gl {
namespace {

/// The terrain's own pixel error runs from 10 to 200. Taken at its word it would leave tanks in the
/// air, so it only picks between these two.
constexpr float FinestPixelError = 1.0f;
constexpr float CoarsestPixelError = 2.0f;
constexpr float CoarsestTerrainError = 200.0f;

/// A terrain is still worth drawing when one of its files is missing.
template <class T>
std::shared_ptr<const T> LoadOrLog(const std::string& path) {
    try {
        // An empty path gives null without a log entry, unlike a file that fails to load.
        return path.empty() ? nullptr : Assets::Load<T>(path);
    } catch (const Error& error) {
        Log::Error("{}", error.what());
        return nullptr;
    }
}

} // namespace

/// The files that a terrain names.
struct Landscape::Sources {
    explicit Sources(const TerrainData& terrain) {
        for (const GroundLayer& layer : terrain.layers) {
            layers.push_back(LoadOrLog<Texture>(layer.texture));
        }
        for (const DetailLayer& detail : terrain.details) {
            details.push_back(LoadOrLog<Texture>(detail.texture));
        }
        for (const TreeKind& kind : terrain.treeKinds) {
            const auto mesh = LoadOrLog<Mesh>(kind.model);
            const bool isUsable = mesh && mesh->TriangleCount() > 0;
            // An empty mesh holds the place of a missing one, because trees refer to their kind by
            // its index.
            trees.push_back(isUsable ? mesh : std::make_shared<Mesh>());
            treeBounds.push_back(isUsable ? mesh->GetBounds() : Bounds::Around({}, {}));
        }
    }

    std::vector<std::shared_ptr<const Texture>> layers;
    std::vector<std::shared_ptr<const Texture>> details;
    std::vector<std::shared_ptr<const Mesh>> trees;
    std::vector<Bounds> treeBounds;
};

// The members are initialised in the order of their declaration: the sources need the copy, and
// the worker needs both. It shares ownership of them, so they outlive this object if need be.
Landscape::Groundwork::Groundwork(const Terrain& terrain, const Lighting& lighting)
    : _terrain(&terrain), _data(std::make_shared<TerrainData>(terrain.Data())),
      _sources(std::make_shared<Sources>(*_data)), _lighting(lighting),
      _made(World::Get<Workers>().Start([data = _data, sources = _sources, lighting] {
          return Made{GroundPainter(*data, sources->layers, sources->treeBounds, lighting.toSun),
                      TerrainMesher(data->heights)};
      })) {}

// Only valid until a landscape has been made from this, since that empties the future.
bool Landscape::Groundwork::IsReady() const {
    return _made.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
}

// Changes to the splat map don't count, as `GroundPass::Update` catches up with them. Lamps don't
// either: the trees' pictures are taken without them.
bool Landscape::Groundwork::Suits(const Terrain* terrain, const Lighting& lighting) const {
    return terrain && terrain == _terrain.Get() &&
           terrain->Data().heights.Revision() == _data->heights.Revision() &&
           lighting.toSun == _lighting.toSun && lighting.sunLight == _lighting.sunLight &&
           lighting.weather == _lighting.weather;
}

// `get` blocks until the worker is done and can be called only once, so each groundwork makes one
// landscape.
Landscape::Landscape(Device& device, MeshPass& meshes, Groundwork& groundwork)
    : Landscape(device, meshes, groundwork, groundwork._made.get()) {}

// Revision and ground both come from the copy, not the live terrain. Heights changed during the
// groundwork thus make `Suits` fail, and splat changes are painted by the first `Update`.
Landscape::Landscape(Device& device, MeshPass& meshes, Groundwork& groundwork,
                     Groundwork::Made made)
    : _terrain(groundwork._terrain), _heightRevision(groundwork._data->heights.Revision()),
      _lighting(groundwork._lighting),
      _ground(device, *groundwork._data, std::move(made.painter), std::move(made.mesher)),
      _trees(device, meshes, groundwork._sources->trees, _lighting),
      _grass(device, groundwork._sources->details) {}

bool Landscape::Suits(const Terrain* terrain, const Lighting& lighting) const {
    return terrain && terrain == _terrain.Get() &&
           terrain->Data().heights.Revision() == _heightRevision &&
           lighting.toSun == _lighting.toSun && lighting.sunLight == _lighting.sunLight &&
           lighting.weather == _lighting.weather;
}

// This leaves the billboards chosen by `AddTrees` alone, so it may run before or after it.
void Landscape::AddCasters(const View& sunView, Vec3 eye, float range,
                           std::vector<MeshDraw>& draws) {
    _trees.SelectCasters(Trees(), sunView, eye,
                         {.meshDistance = range, .meshCount = Limits(1.0f).meshCount}, draws);
}

void Landscape::AddTrees(const View& view, float reach, std::vector<MeshDraw>& draws) {
    _trees.Select(Trees(), view, Limits(reach), draws);
}

void Landscape::Draw(const View& view, float detailRange, float grassRange) {
    _trees.DrawBillboards();
    if (grassRange > 0.0f && _terrain->DrawsFoliage()) {
        _grass.Draw(view, _terrain->Data(), _ground.Painter(), grassRange);
    }
    _ground.Update(_terrain->Data());
    // An error of 10 gives 1.05 pixels, 100 gives 1.5 and 200 gives 2.
    const float coarseness = _terrain->PixelError() / CoarsestTerrainError;
    _ground.Draw(view, Lerp(FinestPixelError, CoarsestPixelError, coarseness), detailRange);
}

// `reach` stretches the distances but not the number of meshes; the bias scales both, so 50 trees
// at a bias of 1.5 become 75.
TreeLimits Landscape::Limits(float reach) const {
    const float bias = Graphics::Get().LodBias();
    return {_terrain->TreeDistance() * bias * reach, _terrain->BillboardDistance() * bias * reach,
            RoundToInt(static_cast<float>(_terrain->MaxMeshTrees()) * bias)};
}

// With foliage switched off the span is empty, which also clears the billboards at the next
// `AddTrees`.
std::span<const Tree> Landscape::Trees() const {
    return _terrain->DrawsFoliage() ? _terrain->Data().trees : std::span<const Tree>();
}

} // namespace engine::gl
