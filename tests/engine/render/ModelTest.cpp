/*
 * Builds small binary glTF files in memory and loads them as templates and meshes, then damages
 * them one way at a time and expects an error that starts with the file's name. Glb packs the JSON
 * and a fixed triangle into the container, using Word for its numbers.
 */
#include "engine/render/assets/Model.h"

#include "engine/core/Error.h"
#include "engine/core/Text.h"
#include "engine/render/RenderTypes.h"
#include "engine/render/components/MeshRenderer.h"
#include "support/WorldTest.h"

#include <gmock/gmock.h>

namespace engine {
namespace {

/// A "Hull" with a "Turret" on its left, turned to the left. Both show one upward triangle.
const std::string Description = R"({"asset": {"version": "2.0"}, "scenes": [{"nodes": [0]}],
    "nodes": [{"name": "Hull", "mesh": 0, "children": [1]},
              {"name": "Turret", "mesh": 0, "translation": [2, 1, 0], "rotation": [0, 0.7071, 0, 0.7071]}],
    "meshes": [{"primitives": [{"attributes": {"POSITION": 0}, "material": 0}]}],
    "materials": [{"pbrMetallicRoughness": {"baseColorFactor": [0.214, 1, 0, 1]}}],
    "accessors": [{"bufferView": 0, "componentType": 5126, "count": 3, "type": "VEC3"}],
    "bufferViews": [{"buffer": 0, "byteLength": 36}], "buffers": [{"byteLength": 36}]})";

// Gives the number's four bytes as they lie in memory, which matches the format's little-endian
// words on a little-endian machine.
std::string Word(std::size_t number) {
    const auto word = static_cast<std::uint32_t>(number);
    return {reinterpret_cast<const char*>(&word), sizeof word};
}

std::string Glb(std::string json) {
    const float corners[] = {0, 0, 0, 0, 0, 1, 1, 0, 0};
    // Chunks must fill whole words of four bytes. A length of 5 gets 3 - 8 % 4 = 3 spaces, and a
    // length of 8 gets 3 - 11 % 4 = 0.
    json.append(3 - (json.size() + 3) % 4, ' ');
    // The length of 4 takes in the literal's closing zero, which belongs to the chunk's type.
    const std::string chunks = Word(json.size()) + "JSON" + json + Word(sizeof corners) +
                               std::string("BIN", 4) +
                               std::string(reinterpret_cast<const char*>(corners), sizeof corners);
    // The total length includes the header of 12 bytes: the magic, the version and the length
    // itself.
    return "glTF" + Word(2) + Word(chunks.size() + 12) + chunks;
}

using ModelTest = support::WorldTest;

TEST_F(ModelTest, BecomesATemplateInOurSpace) {
    RegisterRenderTypes(Types());
    AddFile("Tank.glb", Glb(Description));
    const SceneObject& turret = *Spawn(R"({"extends": "Tank.glb"})").FindChild("Turret");
    // Loading mirrors x, so 2 becomes -2.
    EXPECT_EQ(turret.Position(), Vec3(-2, 1, 0));
    EXPECT_LT(Distance(turret.Forward(), -Axis::Right), 1e-3f);

    const MeshPart& part = turret.Find<MeshRenderer>()->GetMesh()->Parts().at(0);
    // The file has no normals, so they follow from the corners. Mirroring turns the winding round,
    // and without a correction this one would point down.
    EXPECT_EQ(Normalized(part.vertices.at(0).normal), Axis::Up);
    // Linear 0.214 is about 0.5 in sRGB.
    EXPECT_NEAR(part.material.color.r, 0.5f, 0.01f);

    const auto whole = Assets::Load<Mesh>("Tank.glb");
    EXPECT_EQ(whole->Parts().size(), 1u);
    // The turret stands at x = -2 and its corner one unit ahead now points along -x, to -3.
    EXPECT_NEAR(whole->GetBounds().min.x, -3.0f, 1e-3f);
}

TEST_F(ModelTest, CorruptFilesAreErrorsThatNameThem) {
    const auto with = [](std::string_view from, std::string_view to) {
        return Glb(Text::Replace(Description, from, to));
    };
    const std::string deepList = std::string(100'000, '[') + std::string(100'000, ']');
    // The huge count times 12 bytes is 2^64 + 8, which wraps to a harmless-looking 8 in 64 bits. A
    // count of 4 needs 48 of the 36 bytes, 2 is no whole triangle, and an offset of 8 pushes the
    // end to 44. The node that is its own child would recurse without end, and 1e39 is beyond a
    // float.
    const std::string files[] = {
        "",
        Glb(Description).substr(0, 300),
        with(R"("count": 3)", R"("count": 4)"),
        with(R"("count": 3)", R"("count": 2)"),
        with(R"("count": 3)", R"("count": 1537228672809129302)"),
        with(R"("buffer": 0)", R"("buffer": 0, "byteOffset": 8)"),
        with(R"("children": [1])", R"("children": [0])"),
        with(R"("material": 0)", R"("material": 1)"),
        with(R"("POSITION": 0)", R"("POSITION": 7)"),
        with("[2, 1, 0]", "[2, 1e39, 0]"),
        with(R"("scenes")", R"("extras": )" + deepList + R"(, "scenes")"),
        with(R"([{"byteLength")", R"([{"uri": "/etc/passwd", "byteLength")")};
    for (const std::string& file : files) {
        EXPECT_THAT([&] { Model::Parse(file, "Bad.glb", {}); },
                    testing::ThrowsMessage<Error>(testing::StartsWith("Bad.glb: ")))
            << &file - files;
    }
    EXPECT_THAT(
        [] {
            // Forty bytes hold the PNG's signature and header, 33 bytes in all, so the cut falls
            // in what follows them.
            Image::Decode(Image({9, 9}).EncodePng().substr(0, 40), "Bad.png");
        },
        testing::ThrowsMessage<Error>(testing::StartsWith("Bad.png: ")));
}

} // namespace
} // namespace engine
