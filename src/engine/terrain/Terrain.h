#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Signal.h"
#include "engine/terrain/TerrainData.h"

namespace engine {

class TerrainFile;
class TypeRegistry;

/// The ground of a scene. It is always centred on the world origin with its base at y = 0, wherever
/// its object is. It works on a copy of its file, so no change outlasts the scene; without a file
/// it is a level square kilometre.
class Terrain : public Component {
public:
    static void Describe(TypeBuilder<Terrain>& type);

    /// The one that was activated last, if any still is.
    static Terrain* Active();

    const TerrainData& Data() const { return Copy(); }
    /// Replaces the whole terrain. Do so before adding a collider or drawing it.
    void SetData(TerrainData data);

    /// Size, spacing, resolution, corner and single samples.
    const HeightField& Heights() const { return Data().heights; }
    float HeightAt(Vec3 point) const { return Heights().HeightAt(point); }
    Vec3 NormalAt(Vec3 point) const { return Heights().NormalAt(point); }
    /// In metres. Does nothing beyond the edge.
    void SetHeightSample(int x, int z, float height);
    Signal<> HeightsChanged;

    /// Patches written here are drawn from the next frame on.
    SplatMap& Splat() { return Copy().splat; }

    int DetailLayerCount() const { return static_cast<int>(Data().details.size()); }
    const Grid<std::uint8_t>& DetailDensity(int layer) const;
    void SetDetailDensity(int layer, Grid<std::uint8_t> density);
    /// Grows with every `SetDetailDensity`.
    unsigned DetailRevision() const { return _detailRevision; }

    // How much of it is drawn

    float TreeDistance() const { return _treeDistance; }
    void SetTreeDistance(float distance) { _treeDistance = distance; }
    /// Beyond this distance trees are flat pictures.
    float BillboardDistance() const { return _billboardDistance; }
    void SetBillboardDistance(float distance) { _billboardDistance = distance; }
    int MaxMeshTrees() const { return _maxMeshTrees; }
    void SetMaxMeshTrees(int count) { _maxMeshTrees = count; }
    /// How far the drawn ground may stray from the true one, on the screen.
    float PixelError() const { return _pixelError; }
    void SetPixelError(float pixels) { _pixelError = pixels; }
    /// Trees and details.
    bool DrawsFoliage() const { return _drawsFoliage; }
    void SetDrawsFoliage(bool drawsFoliage) { _drawsFoliage = drawsFoliage; }

private:
    void OnActivated() override;
    void OnDeactivated() override;
    TerrainData& Copy() const;

    std::shared_ptr<const TerrainFile> _data;
    float _treeDistance = 800.0f;
    float _billboardDistance = 100.0f;
    int _maxMeshTrees = 75;
    float _pixelError = 10.0f;
    bool _drawsFoliage = true;

    /// Made on first use, so that it is there for whichever component asks first.
    mutable std::unique_ptr<TerrainData> _copy;
    unsigned _detailRevision = 0;
};

void RegisterTerrainTypes(TypeRegistry& types);

} // namespace engine
