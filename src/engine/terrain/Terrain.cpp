/*
 * Loads terrain files, tracks which terrains are active and hands out an editable copy of the
 * data. Reads and writes alike go through `Copy`, which makes that copy on first use, so the
 * loaded file stays as it was. Changes are announced by a signal for heights and by a counter for
 * details.
 */
#include "engine/terrain/Terrain.h"

#include "engine/scene/Workers.h"
#include "engine/scene/World.h"
#include "engine/scene/content/Content.h"
#include "engine/scene/reflection/TypeRegistry.h"
#include "engine/terrain/TerrainFooting.h"

#include <chrono>
#include <future>

namespace engine {

namespace {

/// How often the loading of a terrain tells that it goes on.
constexpr std::chrono::milliseconds ReportInterval{5};

} // namespace

/// A ".terrain" file as it was baked.
class TerrainFile : public Asset {
public:
    /// The largest file of a scene: it is read on another thread, so that a headset can be shown
    /// pictures meanwhile.
    static std::shared_ptr<TerrainFile> Load(const std::string& path) {
        const std::string bytes = Content::Read(path);
        // Only the parsing runs on the worker. It refers to `bytes` and `path` in this frame, so
        // the function must not be left before the task is done.
        std::future<TerrainData> data =
            World::Get<Workers>().Start([&] { return TerrainData::Parse(bytes, path); });
        while (data.wait_for(ReportInterval) != std::future_status::ready) {
            World::Current().LoadingProgressed.Raise();
        }
        // If parsing failed, `get` throws the stored exception here, on the thread that asked for
        // the file.
        return std::make_shared<TerrainFile>(data.get());
    }

    explicit TerrainFile(TerrainData data) : _data(std::move(data)) {}

    const TerrainData& Data() const { return _data; }

private:
    TerrainData _data;
};

namespace {

constexpr float PlainSize = 1000.0f;
constexpr int PlainResolution = 257;

struct ActiveTerrains : System {
    std::vector<Terrain*> list;
};

} // namespace

void Terrain::Describe(TypeBuilder<Terrain>& type) {
    type.Starts(StartOrder::Ground)
        .Setting("data", &Terrain::_data)
        .Setting("treeDistance", &Terrain::_treeDistance)
        .Setting("billboardDistance", &Terrain::_billboardDistance)
        .Setting("maxMeshTrees", &Terrain::_maxMeshTrees)
        .Setting("pixelError", &Terrain::_pixelError)
        .Setting("drawsFoliage", &Terrain::_drawsFoliage);
}

Terrain* Terrain::Active() {
    const auto* const active = World::Find<ActiveTerrains>();
    // The newest activation is at the back. Once it is deactivated, the one activated before it
    // takes over again.
    return active && !active->list.empty() ? active->list.back() : nullptr;
}

void Terrain::SetData(TerrainData data) {
    Copy() = std::move(data);
    // Fresh data brings other detail grids, so whoever compares this counter has to see a change
    // here too.
    ++_detailRevision;
    HeightsChanged.Raise();
}

void Terrain::SetHeightSample(int x, int z, float height) {
    Copy().heights.SetSample(x, z, height);
    HeightsChanged.Raise();
}

const Grid<std::uint8_t>& Terrain::DetailDensity(int layer) const {
    return Data().details.at(layer).density;
}

void Terrain::SetDetailDensity(int layer, Grid<std::uint8_t> density) {
    Copy().details.at(layer).density = std::move(density);
    ++_detailRevision;
}

void Terrain::OnActivated() {
    World::Get<ActiveTerrains>().list.push_back(this);
}

void Terrain::OnDeactivated() {
    std::erase(World::Get<ActiveTerrains>().list, this);
}

TerrainData& Terrain::Copy() const {
    // Later calls return the same object, so references to it stay valid when `SetData` assigns
    // new contents. Without a file the samples lie 1000 / 256, or about 3.9 m, apart.
    if (!_copy) {
        _copy = std::make_unique<TerrainData>(
            _data ? _data->Data() : TerrainData{.heights = {PlainSize, PlainResolution}});
    }
    return *_copy;
}

void RegisterTerrainTypes(TypeRegistry& types) {
    types.Add<Terrain>();
    types.Add<TerrainFooting>();
}

} // namespace engine
