/*
 * Makes models, pictures and sounds from small recipes in a temporary folder and checks measurable
 * properties of the results. `Job` writes a palette and a book with one entry, which the other
 * helpers build on. `Build` stops at the model in memory, while `ReadGlb` and `Synthesise` read
 * baked files back. A test must therefore call `BakeModels` before `ReadGlb`, whereas `Synthesise`
 * bakes for itself.
 */
#include "assets/model/ModelBaker.h"
#include "assets/model/ModelBuilder.h"
#include "assets/sound/SoundBaker.h"
#include "assets/sound/Tone.h"
#include "assets/texture/Painter.h"
#include "engine/core/Error.h"
#include "engine/core/Files.h"
#include "support/TempFolder.h"

#include <gmock/gmock.h>
#include <map>
#include <set>
#include <span>
#include <tiny_gltf.h>

namespace assets {
namespace {

class BakersTest : public testing::Test {
protected:
    /// A job whose book has the one entry "Thing".
    BakeJob Job(const std::string& entry) const {
        engine::Files::Write(folder / "_palette.json", R"({"white": "#ffffff", "red": "#ff0000"})");
        engine::Files::Write(folder / "book.json", R"({"bake": {"Thing": )" + entry + "}}");
        return {folder.Path(), folder / "baked", "book.json"};
    }
    Model Build(const std::string& entry) const {
        BakeJob job = Job(entry);
        return BuildModel(RecipeBook(job, "book.json"), Palette(job), "Thing");
    }
    /// The baked "Thing.glb".
    tinygltf::Model ReadGlb() const {
        tinygltf::Model file;
        std::string error;
        std::string warning;
        EXPECT_TRUE(tinygltf::TinyGLTF().LoadBinaryFromFile(&file, &error, &warning,
                                                            folder / "baked/models/Thing.glb"))
            << error;
        return file;
    }
    Samples Synthesise(const std::string& entry) const {
        BakeJob job = Job(entry);
        BakeSounds(job);
        return DecodeWav(engine::Files::Read(folder / "baked/sounds/Thing.wav"));
    }

    support::TempFolder folder;
};

/// Right only for closed solids whose triangles all face outwards.
float Volume(const ModelNode& node) {
    // Sums the signed volumes of the tetrahedra that each triangle forms with the origin. What
    // lies outside a closed solid cancels out, and a solid turned inside out comes out negative.
    float volume = 0;
    for (std::size_t i = 0; i < node.triangles.size(); i += 3) {
        const ModelVertex* const corners = &node.triangles[i];
        volume +=
            glm::dot(corners[0].position, glm::cross(corners[1].position, corners[2].position)) / 6;
    }
    return volume;
}

TEST_F(BakersTest, SolidsAreClosedAndFaceOutwards) {
    // The volumes follow from the shapes: the box is 1 * 2 * 3 = 6 and its mirrored pair 12. A top
    // of [0, 0] makes a pyramid of 2 * 2 * 3 / 3 = 4, whose scale of -1 would turn the faces
    // inwards if nothing made up for it. The L-shaped profile has an area of 3 and a width of 2,
    // and the cylinder with four sides is a square prism of 2 * 3.
    const std::pair<std::string, float> solids[] = {
        {R"("box": [1, 2, 3])", 6},
        {R"("box": [1, 2, 3], "mirror": true, "turn": [10, 20, 30])", 12},
        {R"("box": [2, 3, 2], "top": [0, 0], "scale": [-1, 1, 1])", 4},
        {R"("box": 2, "bands": {"step": [0.3, 0.2, 0], "colors": ["red", "white"]})", 8},
        {R"("hull": [[1, 2, -1, 1, 0, 1], [0, 2, -1, 1, 0, 1]])", 3},
        {R"("plan": [[1, 1], [1, -1]], "levels": [[0, 1, 1], [2, 1, 1]])", 8},
        {R"("profile": [[0, 0], [2, 0], [2, 1], [1, 1], [1, 2], [0, 2]], "width": 2)", 6},
        {R"("cylinder": [1, 3], "sides": 4, "axis": "z")", 6},
        {R"("rod": [[0, 0, 0], [0, -3, 0], 1])", 6},
        {R"("blob": 1, "rough": 0)", 2.536f}};
    for (const auto& [shape, volume] : solids) {
        // The offset does not change the volume of a closed solid, but it helps to expose a
        // missing face: one whose plane passes through the origin would add 0 whether it was there
        // or not.
        EXPECT_NEAR(Volume(Build(R"({"at": [3, 4, 5], )" + shape + "}").nodes[0]), volume, 0.01f)
            << shape;
    }
}

TEST_F(BakersTest, GltfKeepsNodesAndHasRightOnItsNegativeX) {
    BakeJob job = Job(R"({"add": [{"node": "Turret", "at": [0, 2, 0], "add": [
        {"node": "Lamp*", "box": 1, "at": [3, 0, 1], "mirror": true}]}]})");
    BakeModels(job);

    const tinygltf::Model file = ReadGlb();
    // The entry itself, the turret and two lamps: "mirror" makes the second lamp, and the star in
    // the name gives way to the side.
    ASSERT_EQ(file.nodes.size(), 4u);
    EXPECT_THAT(file.nodes[1].children, testing::ElementsAre(2, 3));
    EXPECT_EQ(file.nodes[2].name, "LampRight");
    EXPECT_THAT(file.nodes[2].translation, testing::ElementsAre(-3, 0, 1));
    EXPECT_EQ(file.nodes[3].name, "LampLeft");
}

TEST_F(BakersTest, MistakesInAModelAreReportedWithTheirPlace) {
    // The fourth entry uses itself, which would never end if it were simply followed.
    for (const char* entry :
         {R"({"boks": 1})", R"({"box": 1, "color": "mauve"})", R"({"use": "nothing"})",
          R"({"add": [{"use": "Thing"}]})", R"({"lathe": [[1, 0]]})",
          R"({"node": "Twin", "ring": 2})", R"({"box": 1, "wrap": 0})"}) {
        EXPECT_THAT([&] { Build(entry); }, testing::ThrowsMessage<engine::Error>(
                                               testing::HasSubstr("book.json: /bake/Thing")))
            << entry;
    }
}

TEST_F(BakersTest, AWrappedCoatRunsOnAcrossEdgesAndTexturesTheEntryItself) {
    const Model model = Build(R"({"texture": {"size": 8}, "wrap": 2, "add": [
        {"box": [2, 2, 2], "at": [1, 1, 1]},
        {"belt": [[0, 0], [4, 0], [4, 1]], "width": 1, "wrap": null}]})");
    // Neither part names a node, so both land in the entry's own, the box first.
    ASSERT_EQ(model.nodes.size(), 1u);
    EXPECT_FALSE(model.nodes[0].texture.IsNull());

    // The box's corner at (2, 2, 2) is one repeat along both directions of each of its three faces
    // that meet there, and so each face shows the picture the same way up.
    std::map<std::pair<float, float>, int> cornerSeen;
    // Pairs compare by their first number, so the greatest one below holds the largest u.
    std::set<std::pair<float, float>> beltUvs;
    // Six faces of two triangles with three corners each make 36 vertices.
    const auto box = std::span(model.nodes[0].triangles).first(36);
    for (const ModelVertex& vertex : box) {
        if (vertex.position == Vec3(2, 2, 2)) ++cornerSeen[{vertex.uv.x, vertex.uv.y}];
        // No coordinate can come out past one repeat.
        EXPECT_LE(std::max(vertex.uv.x, vertex.uv.y), 1.0f);
    }
    // A single key means that the faces agree. The count is at least 3 because a face touches the
    // corner with one or both of its triangles.
    EXPECT_THAT(cornerSeen,
                testing::ElementsAre(testing::Pair(std::pair(1.0f, 1.0f), testing::Ge(3))));
    for (const ModelVertex& vertex : std::span(model.nodes[0].triangles).subspan(36))
        beltUvs.insert({vertex.uv.x, vertex.uv.y});
    // The belt keeps its own coordinates, which count links along it.
    EXPECT_GT(std::ranges::max(beltUvs).first, 1.0f);
}

TEST_F(BakersTest, AModelPointsAtANamedPictureAndCarriesOnlyItsOwnRecipes) {
    BakeJob job = Job(R"({"texture": "coats/worn", "add": [{"box": 1},
        {"node": "Track", "texture": {"size": 8}, "box": 1}]})");
    BakeModels(job);

    const tinygltf::Model file = ReadGlb();
    ASSERT_EQ(file.images.size(), 2u);
    // Beside the models' folder, where every model that names it finds the same file.
    EXPECT_EQ(file.images[0].uri, "../textures/coats/worn.png");
    // tinygltf leaves -1 where an image has no buffer view, so the named picture is only pointed
    // at, while the node's own is stored inside the file.
    EXPECT_EQ(file.images[0].bufferView, -1);
    EXPECT_TRUE(file.images[1].uri.empty());
    EXPECT_GE(file.images[1].bufferView, 0);
}

TEST_F(BakersTest, ATilingPictureWrapsFiguresRoundItsEdges) {
    BakeJob job =
        Job(R"({"size": 20, "tile": true, "circle": 20, "at": [50, -25], "color": "red"})");
    const RecipeBook book(job, "book.json");
    const Palette palette(job);
    const Canvas canvas = Painter(job, book, palette).Paint(book.Entries()["Thing"]);
    // The circle sits on the right edge near row 5, so the part cut off there has to come in again
    // at column 0. Row 15 is clear of it and stays transparent.
    EXPECT_EQ(canvas.At(19, 5), Vec4(1, 0, 0, 1));
    EXPECT_EQ(canvas.At(0, 5), Vec4(1, 0, 0, 1));
    EXPECT_EQ(canvas.At(0, 15).w, 0);
}

TEST_F(BakersTest, LoudLayersNeverClipAndComeOutTheSameEachTime) {
    const std::string entry = R"({"gain": 5, "reverb": [0.3, 2], "add": [
        {"wave": "noise", "gain": 9}, {"say": "-v Fire!", "voice": "de", "gain": 9}]})";
    const Samples sound = Synthesise(entry);
    const auto [lowest, highest] = std::ranges::minmax(sound);
    // The larger swing of the two directions is what counts, and it ends at 0.9 in spite of gains
    // of 5 and 9.
    EXPECT_NEAR(std::max(-lowest, highest), 0.9f, 0.001f);
    // Compared exactly, so the noise too has to repeat sample for sample in a second bake.
    EXPECT_EQ(sound, Synthesise(entry));
}

TEST_F(BakersTest, ALoopRunsOnThroughItsSeam) {
    const Samples loop = Synthesise(
        R"({"wave": "sine", "pitch": 50, "length": 1.1, "loop": 1, "attack": 0.1, "release": 0.1})");
    ASSERT_EQ(loop.size(), SampleCount(1));
    for (std::size_t i = 0; i < loop.size(); ++i) {
        // The 0.1 seconds beyond the loop fade out over the fade-in at its start. One second holds
        // 50 whole waves, so both are in step and add up to a plain sine from the first sample on.
        ASSERT_NEAR(loop[i],
                    0.9f * std::sin(2 * engine::Pi * 50 * static_cast<float>(i) / SampleRate),
                    0.02f)
            << i;
    }
}

TEST(Tune, ReadsLengthsRestsAndChords) {
    const auto note = [](float start, float length, float hertz) {
        return testing::FieldsAre(start, length, testing::FloatNear(hertz, 0.01f));
    };
    // The rest has no length of its own and keeps the 2 of the note before it, so the chord starts
    // at 2 + 2 = 4. The bar line takes no time, and both notes of the chord share start and
    // length.
    EXPECT_THAT(
        ReadTune("A4:2 - | Bb3+C#5:.5"),
        testing::ElementsAre(note(0, 2, 440), note(4, 0.5f, 233.08f), note(4, 0.5f, 554.37f)));
    EXPECT_THROW(ReadTune("A4 H4"), engine::Error);
}

} // namespace
} // namespace assets
