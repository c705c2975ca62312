/*
 * Turns a whole terrain into bytes and back. `Parse` and `Serialize` go through the same parts in
 * the same order, and each small `Write` has a reader that takes the fields in the order written;
 * a change to one side needs the same change on the other. The readers pass the permitted range
 * along with each number, so limits are checked while reading.
 */
#include "engine/terrain/TerrainData.h"

#include "engine/terrain/Bytes.h"

namespace engine {
namespace {

constexpr std::string_view Signature = "Zelkova terrain 1\n";
constexpr float MinLength = 0.01f;
constexpr float MaxLength = 100.0f;
constexpr int LastPhysicsLayer = 31;

void Write(ByteWriter& writer, const GroundLayer& layer) {
    writer.Text(layer.texture);
    writer.Number(layer.tileSize);
}

GroundLayer ReadGroundLayer(ByteReader& reader) {
    // Braces evaluate their initialisers from left to right, so the fields are read in the order
    // in which they stand here. Reordering them would change the file format.
    return {.texture = reader.Text(), .tileSize = reader.Number(MinLength, HeightField::MaxSize)};
}

void Write(ByteWriter& writer, const DetailLayer& layer) {
    writer.Text(layer.texture);
    writer.Number(layer.size.x);
    writer.Number(layer.size.y);
    writer.Cells(layer.density);
}

DetailLayer ReadDetailLayer(ByteReader& reader) {
    return {.texture = reader.Text(),
            .size = Vec2{reader.Number(MinLength, MaxLength), reader.Number(MinLength, MaxLength)},
            .density = reader.Cells<std::uint8_t>(1, SplatMap::MaxResolution)};
}

void Write(ByteWriter& writer, const TreeKind& kind) {
    writer.Text(kind.model);
    writer.Integer(static_cast<int>(kind.solid));
    writer.Vector(kind.solidSize);
    writer.Integer(kind.layer);
}

TreeKind ReadTreeKind(ByteReader& reader) {
    constexpr int LastSolid = static_cast<int>(TreeKind::Solid::Box);
    return {.model = reader.Text(),
            .solid = static_cast<TreeKind::Solid>(reader.Integer(0, LastSolid)),
            .solidSize = reader.Vector(MinLength, MaxLength),
            .layer = reader.Integer(0, LastPhysicsLayer)};
}

void Write(ByteWriter& writer, const Tree& tree) {
    writer.Vector(tree.position);
    writer.Number(tree.yaw);
    writer.Number(tree.scale);
    writer.Integer(tree.kind);
}

Tree ReadTree(ByteReader& reader, int kinds) {
    // The kind is an index into the list of tree kinds: with 3 kinds it may be 0 to 2.
    return {.position = reader.Vector(-HeightField::MaxSize, HeightField::MaxSize),
            .yaw = reader.Number(-360.0f, 360.0f),
            .scale = reader.Number(MinLength, MaxLength),
            .kind = reader.Integer(0, kinds - 1)};
}

// The overload of `Write` is chosen by the item's type. It has to be declared above this template,
// because lookup by argument type does not reach into the unnamed namespace.
template <class T>
void WriteList(ByteWriter& writer, const std::vector<T>& items) {
    writer.Count(items.size());
    for (const T& item : items)
        Write(writer, item);
}

// The item type follows from what `readItem` returns, and `context` is handed to it for every
// item. Only the trees use that, to pass the number of kinds.
template <class ReadItem, class... Context>
auto ReadList(ByteReader& reader, int min, int max, ReadItem readItem, Context... context) {
    std::vector<decltype(readItem(reader, context...))> items;
    // The count stands before the items and is read just once. A count of 0, where `min` permits
    // it, gives an empty list.
    for (int left = reader.Integer(min, max); left > 0; --left) {
        items.push_back(readItem(reader, context...));
    }
    return items;
}

} // namespace

TerrainData TerrainData::Parse(std::string_view bytes, std::string_view source) {
    ByteReader reader(bytes, Signature, source);
    TerrainData data{.heights = HeightField::Read(reader)};
    data.layers = ReadList(reader, 1, SplatMap::MaxLayers, ReadGroundLayer);
    data.splat = SplatMap::Read(reader);
    data.tint = reader.Cells<Texel>(1, SplatMap::MaxResolution);
    data.details = ReadList(reader, 0, MaxDetailLayers, ReadDetailLayer);
    data.treeKinds = ReadList(reader, 0, MaxTreeKinds, ReadTreeKind);
    // Trees come after their kinds, since the number of kinds limits the index in each tree.
    data.trees = ReadList(reader, 0, MaxTrees, ReadTree, static_cast<int>(data.treeKinds.size()));
    reader.ExpectEnd();
    return data;
}

std::string TerrainData::Serialize() const {
    ByteWriter writer(Signature);
    heights.Write(writer);
    WriteList(writer, layers);
    splat.Write(writer);
    writer.Cells(tint);
    WriteList(writer, details);
    WriteList(writer, treeKinds);
    WriteList(writer, trees);
    return writer.Bytes();
}

} // namespace engine
