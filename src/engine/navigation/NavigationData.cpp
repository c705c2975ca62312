/*
 * Works out which cells of a terrain each kind of agent may enter, and turns the result into bytes
 * and back. A survey starts with every cell open and closes some in three passes: bad ground,
 * trees, and the pockets that those leave behind. No pass opens a cell again. The bytes hold the
 * height field and then the masks as run lengths without their resolution, so reader and writer
 * must agree on the order of the masks and on `ResolutionFor`.
 */
#include "engine/navigation/NavigationData.h"

#include "engine/navigation/Footprint.h"
#include "engine/terrain/Bytes.h"

namespace engine {
namespace {

using Mask = NavigationData::Mask;

constexpr std::string_view Signature = "Zelkova navigation 1\n";
/// Larger terrains get coarser cells.
constexpr int MaxResolution = 4096;
/// A pocket of open ground smaller than this many square metres only traps nearest-point searches.
constexpr float MinRegionArea = 200.0f;
/// Walkers step around thinner trunks by themselves, as far as anyone can tell from afar; a hole
/// for each would multiply the polygons of their mesh.
constexpr float MinTrunkWidthForWalkers = 1.5f;

// Rounds up, so cells are no larger than the limit until the cap applies: 2048 m at 0.25 m would
// take 8192 cells and gets 4096 of 0.5 m. A change here makes `Parse` expect another number of
// cells from files already written.
int ResolutionFor(float size, AgentKind kind) {
    return std::min(CeilToInt(size / LimitsOf(kind).cellSize), MaxResolution);
}

void Close(Mask& open, float size, const Footprint& footprint) {
    const Patch patch = footprint.Cells(open.Resolution(), size);
    for (int z = patch.origin.y; z < patch.origin.y + patch.size.y; ++z) {
        for (int x = patch.origin.x; x < patch.origin.x + patch.size.x; ++x) {
            std::uint8_t& cell = open.At(x, z);
            // The centre decides, so a footprint that fits between centres closes nothing.
            if (cell && footprint.Contains(CellCenter({x, z}, open.Resolution(), size))) cell = 0;
        }
    }
}

/// The rise per metre across a cell of the height field.
float Gradient(const HeightField& ground, int x, int z) {
    // The sum of the two diagonal differences is twice the rise along x, their difference twice
    // that along z. On a slope of 0.5 along x with a spacing of 2, both are 1, which gives (2, 0)
    // and 2 / 4 = 0.5.
    const float diagonal = ground.Sample(x + 1, z + 1) - ground.Sample(x, z);
    const float across = ground.Sample(x + 1, z) - ground.Sample(x, z + 1);
    return Length(Vec2(diagonal + across, diagonal - across)) / (2.0f * ground.Spacing());
}

void CloseBadGround(Mask& open, AgentKind kind, const HeightField& ground,
                    std::optional<float> waterLevel, const Mask& thickets) {
    const AgentLimits limits = LimitsOf(kind);
    const float maxGradient = std::tan(limits.maxSlope * DegToRad);
    // Without water no height is below the minimum, so the depth test closes nothing.
    const float minHeight = waterLevel ? *waterLevel - limits.maxWaterDepth : -Infinity;
    const int cells = ground.Resolution() - 1;
    for (int z = 0; z < cells; ++z) {
        for (int x = 0; x < cells; ++x) {
            const Vec2 center = CellCenter({x, z}, cells, ground.Size());
            // The thickets have a resolution of their own, so they are looked up by position and
            // not by x and z.
            const Int2 texel = CellAt(center, thickets.Resolution(), ground.Size());
            const bool isBad = x == 0 || z == 0 || x == cells - 1 || z == cells - 1 ||
                               Gradient(ground, x, z) > maxGradient ||
                               ground.HeightAt(FromGround(center)) < minHeight ||
                               (kind == AgentKind::Vehicle && thickets.Clamped(texel.x, texel.y));
            if (!isBad) continue;
            // Brushing bad ground does no harm, so it gets less room than a wall.
            const Footprint cell{.center = center, .halfSize = Vec2(ground.Spacing() * 0.5f)};
            Close(open, ground.Size(), cell.Grown(limits.clearance * 0.4f));
        }
    }
}

void CloseTrees(Mask& open, AgentKind agent, const TerrainData& terrain) {
    for (const Tree& tree : terrain.trees) {
        const TreeKind& kind = terrain.treeKinds[tree.kind];
        const Vec3 size = kind.solidSize * tree.scale;
        Footprint footprint{.center = ToGround(tree.position), .radius = size.x * 0.5f};
        if (kind.solid == TreeKind::Solid::Box) {
            // A box keeps its yaw and is cut out for walkers however thin it is; the width limit
            // below is for the round trunks. One of 1 m at scale 1.4 is skipped for walkers, at
            // scale 1.5 it is not.
            footprint = Footprint::OfBox(tree.position, AngleAxis(tree.yaw, Axis::Up), size);
        } else if (kind.solid == TreeKind::Solid::None ||
                   (agent == AgentKind::Walker && size.x < MinTrunkWidthForWalkers)) {
            continue;
        }
        Close(open, terrain.heights.Size(), footprint.Grown(LimitsOf(agent).clearance));
    }
}

/// Removes from `unvisited` the region that holds `start`, and returns its cells.
std::vector<Int2> TakeRegion(Mask& unvisited, Int2 start) {
    // The list is also the queue of the flood fill. It is walked by index because `push_back` may
    // move its elements.
    std::vector<Int2> region{start};
    unvisited.At(start.x, start.y) = 0;
    for (std::size_t next = 0; next < region.size(); ++next) {
        for (const Int2& step : {Int2(1, 0), Int2(-1, 0), Int2(0, 1), Int2(0, -1)}) {
            const Int2 cell = region[next] + step;
            if (!unvisited.Contains(cell.x, cell.y) || !unvisited.At(cell.x, cell.y)) continue;
            // Cleared on entry to the queue, not on leaving it, or a cell with several neighbours
            // in the region would be counted more than once.
            unvisited.At(cell.x, cell.y) = 0;
            region.push_back(cell);
        }
    }
    return region;
}

void ClosePockets(Mask& open, float size) {
    const float cellArea = Square(size / static_cast<float>(open.Resolution()));
    // The fill eats its mask, so it works on a copy and `open` loses only the small regions. Cells
    // that touch just at a corner belong to different regions. With cells of 0.5 m, a region needs
    // 800 of them to stay.
    Mask unvisited = open;
    for (int z = 0; z < open.Resolution(); ++z) {
        for (int x = 0; x < open.Resolution(); ++x) {
            if (!unvisited.At(x, z)) continue;
            const std::vector<Int2> region = TakeRegion(unvisited, {x, z});
            if (static_cast<float>(region.size()) * cellArea >= MinRegionArea) continue;
            for (const Int2& cell : region)
                open.At(cell.x, cell.y) = 0;
        }
    }
}

/// A mask is stored as the lengths of its runs, closed and open by turns.
void WriteRuns(ByteWriter& writer, const Mask& mask) {
    // The first run is a closed one and has length 0 if the mask begins open: open, open, closed
    // becomes 0, 2, 1. Cells must be 0 or 1, as any other value would vanish into the run around
    // it.
    std::span<const std::uint8_t> rest = mask.Cells();
    for (std::uint8_t value = 0; !rest.empty(); value = !value) {
        const auto length =
            static_cast<std::size_t>(std::ranges::find(rest, !value) - rest.begin());
        writer.Count(length);
        rest = rest.subspan(length);
    }
}

Mask ReadRuns(ByteReader& reader, int resolution) {
    Mask mask(resolution);
    std::span<std::uint8_t> rest = mask.Cells();
    for (std::uint8_t value = 0; !rest.empty(); value = !value) {
        // The number of runs is not stored; reading ends when the mask is full, and no run may be
        // longer than what is left of it.
        const int length = reader.Integer(0, static_cast<int>(rest.size()));
        std::ranges::fill(rest.first(length), value);
        rest = rest.subspan(length);
    }
    return mask;
}

} // namespace

NavigationData NavigationData::Survey(const TerrainData& terrain, std::optional<float> waterLevel,
                                      const Mask& thickets) {
    NavigationData data(terrain.heights);
    for (const AgentKind kind : AgentKinds) {
        Mask open(ResolutionFor(terrain.heights.Size(), kind), 1);
        CloseBadGround(open, kind, terrain.heights, waterLevel, thickets);
        CloseTrees(open, kind, terrain);
        // Has to come last, since trees can seal off ground that was connected before.
        ClosePockets(open, terrain.heights.Size());
        data._open[static_cast<int>(kind)] = std::move(open);
    }
    return data;
}

NavigationData NavigationData::Parse(std::string_view bytes, std::string_view source) {
    ByteReader reader(bytes, Signature, source);
    // The ground comes first because its size determines how many cells each mask has.
    NavigationData data(HeightField::Read(reader));
    for (const AgentKind kind : AgentKinds) {
        data._open[static_cast<int>(kind)] =
            ReadRuns(reader, ResolutionFor(data._ground.Size(), kind));
    }
    reader.ExpectEnd();
    return data;
}

std::string NavigationData::Serialize() const {
    ByteWriter writer(Signature);
    _ground.Write(writer);
    // Goes by index, while `Parse` goes by `AgentKinds`; the two match as long as that lists the
    // kinds in the order of their values.
    for (const Mask& open : _open)
        WriteRuns(writer, open);
    return writer.Bytes();
}

} // namespace engine
