#pragma once

#include "engine/navigation/AgentKind.h"
#include "engine/terrain/TerrainData.h"

#include <optional>

namespace engine {

/// All that a baked ".navigation" file holds: the ground, and for each kind of agent the cells it
/// may enter. The polygon meshes are built from these cells at load, so that obstacles can be cut
/// into them and no file can bring a malformed mesh.
class NavigationData {
public:
    /// Non-zero cells are marked.
    using Mask = Grid<std::uint8_t>;

    /// Opens all ground that is not too steep, too deep under `waterLevel` or taken by a solid
    /// tree. `thickets` spans the terrain at any resolution and marks where only walkers may go.
    static NavigationData Survey(const TerrainData& terrain, std::optional<float> waterLevel = {},
                                 const Mask& thickets = Mask(1));

    /// Throws an `Error` naming `source` unless the file is sound in every value.
    static NavigationData Parse(std::string_view bytes, std::string_view source);
    std::string Serialize() const;

    const HeightField& Ground() const { return _ground; }
    const Mask& OpenCells(AgentKind kind) const { return _open[static_cast<int>(kind)]; }

private:
    explicit NavigationData(HeightField ground) : _ground(std::move(ground)) {}

    HeightField _ground;
    std::array<Mask, AgentKinds.size()> _open;
};

} // namespace engine
