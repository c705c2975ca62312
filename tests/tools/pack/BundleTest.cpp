/*
 * Loads scenario bundles through the real loader scene and checks what the player would end up
 * with. Each bundle is a zip built in memory, written to a temporary folder and loaded by file
 * name, after which the test inspects the active scene, its objects and the log. A sound bundle
 * becomes a playable scene of the game's own objects, while a refused one must lead back to the
 * base scene with its reason logged. The last tests play the baked samples and send an author's
 * folder through the packer and then the same loader.
 */
#include "engine/bundle/Archive.h"
#include "engine/core/Error.h"
#include "engine/core/Files.h"
#include "engine/render/assets/Image.h"
#include "engine/render/components/Camera.h"
#include "engine/render/components/MeshRenderer.h"
#include "game/battle/support/SoftBuilding.h"
#include "game/scenario/EndCriteria.h"
#include "game/scenario/ScenarioState.h"
#include "game/scenario/VictoryFlag.h"
#include "game/scenario/bundle/Placeholders.h"
#include "game/scenario/bundle/ScenarioLoader.h"
#include "pack/Packer.h"
#include "support/BattleTest.h"

namespace Zelkova {
namespace {

using namespace engine;

// The ground and player that the cases here build upon. It is a run of members without outer
// braces, since ZipOf sets it among the scene's children.
constexpr std::string_view Essentials = R"(
    "Ground": {"layer": 8, "Terrain": {}, "TerrainCollider": {}},
    "Player": {"ScenarioUnit": {"_unitType": "Sherman75", "_isDevicePlayer": true}})";

class Bundles : public support::BattleTest {
protected:
    // This empty scene is where a refused bundle leads, which is why the tests can then expect no
    // root objects at all.
    Bundles() { AddFile("scenes/Base.json", "{}"); }

    // Both arguments are lists of members and a comma is put between them, so neither may be
    // empty.
    static std::string ZipOf(std::string_view objects, std::string_view essentials = Essentials) {
        const std::string scene = fmt::format(R"({{"children": {{{}, {}}}}})", essentials, objects);
        return Archive::Pack({{"scenes/Trial.json", scene}});
    }

    /// A small file whose pictures take 17 times 16 MB.
    static std::string ZipOfPictures() {
        // At four bytes a pixel, 2048 x 2048 takes 16 MB, and 17 of them make 272 MB, just past
        // the limit of 256. A blank picture packs so well that the size of the zip gives no hint
        // of this.
        const std::string picture = Image({2048, 2048}).EncodePng();
        Content::FileSet files;
        std::string objects = R"("Rock": {})";
        for (int index = 0; index < 17; ++index) {
            files[fmt::format("{}.png", index)] = picture;
            objects += fmt::format(
                R"(, "X{0}": {{"MeshRenderer": {{"material": {{"texture": "bundle/{0}.png"}}}}}})",
                index);
        }
        // Unpacking the plain bundle yields its scene file, which joins the pictures without a
        // clash of names.
        files.merge(Archive::Unpack(ZipOf(objects)));
        return Archive::Pack(files);
    }

    // The loader's disappearance marks the end of loading, whether it succeeded or not, so callers
    // must check which scene is active. A failed assertion here leaves only this function, not the
    // test that called it.
    void Load(const std::filesystem::path& file) {
        ScenarioLoader::SetScenarioFilename(file);
        Scenes::LoadNow(ScenarioLoader::SceneName);
        ASSERT_TRUE(PlayUntil([] { return !FindInScenes<ScenarioLoader>(); }, 1));
        Step();
    }

    void LoadBytes(std::string_view bytes) {
        Files::Write(folder.Path() / "trial.scenario", bytes);
        Load(folder.Path() / "trial.scenario");
    }

    static std::filesystem::path Sample(const std::string& name) {
        return Content::ShareFolder() / "baked/scenarios" / (name + ".scenario");
    }
};

TEST_F(Bundles, PlaceholdersBecomeTheGamesOwnObjects) {
    LoadBytes(ZipOf(R"(
        "Gun": {"position": [380, 40, 0], "ScenarioUnit": {"_unitType": "PAK40"},
                "children": {"Cargo": {"position": [0, 1, 0]}, "Aid": {"EditorVisualAid": {}}}},
        "Marker": {"position": [50, 0, 60]},
        "Outer": {"position": [0, 0, 200],
            "ScenarioCommandGroup": {"_groupOrders": "MoveTo", "_orderTargetPosition": "Marker"},
            "children": {
                "Lead": {"ScenarioUnit": {"_unitType": "Tiger"}},
                "Inner": {"position": [30, 0, 0], "ScenarioUnit": {"_unitType": "Panther"},
                          "ScenarioCommandGroup": {"_groupOrders": "Hunt"}}}},
        "Empty": {"ScenarioCommandGroup": {}},
        "Hut": {"ScenarioSoftBuilding": {}},
        "Flag#1": {"ScenarioVictoryLocation": {"_startForce": "US"}},
        "Flag#2": {"ScenarioVictoryLocation": {"_startForce": "Wehrmacht"}})"));
    EXPECT_EQ(log.Problems(), std::vector<std::string>());
    EXPECT_EQ(Scenes::Active().Name(), "Trial");
    // The scene is active, yet its file must not linger among the game's content.
    EXPECT_FALSE(Content::Exists("scenes/Trial.json"));
    EXPECT_EQ(Camera::Main()->FindAbove<Unit>(), Unit::DevicePlayerUnit());
    EXPECT_TRUE(Unit::DevicePlayerUnit()->FindAbove<UnitGroup>());

    const Unit& gun = *Scenes::FindObject("Cargo")->FindAbove<Unit>();
    // The gun was placed at x 380 and height 40; it is expected at 0.35 * 1000 - 10 = 340 and
    // height 0, so it was drawn inwards and set down.
    EXPECT_LT(Distance(gun.Object().Position(), {0.35f * 1000 - 10, 0, 0}), 0.5f);
    EXPECT_FALSE(gun.FindAbove<UnitGroup>());
    EXPECT_FALSE(Scenes::FindObject("Aid"));

    // These are the PAK40, the Tiger and the Panther; the player's own tank is not among them.
    EXPECT_EQ(Manifest().GetNumUnits(1), 3);
    const UnitGroup& outer = *Scenes::FindObject("Outer")->Find<UnitGroup>();
    // Only "Lead" counts here, because "Inner" has a group of its own although it lies below
    // "Outer".
    EXPECT_EQ(outer.Members().size(), 1u);
    EXPECT_EQ(outer.Leader()->CurrentOrderTargetPos(), Vec3(50, 0, 60));
    EXPECT_EQ(Scenes::FindObject("Inner")->Find<UnitGroup>()->CurrentOrder(), Order::Hunt);
    EXPECT_EQ(Scenes::FindObject("Empty")->ComponentCount(), 0);

    EXPECT_TRUE(Scenes::FindObject("Hut")->Find<SoftBuilding>());
    // Two victory locations are in the bundle, but one flag is to come of them.
    ASSERT_EQ(VictoryFlag::Instances().size(), 1u);
    EXPECT_EQ(VictoryFlag::Instances().front()->Holder(), 0);
    const auto& rules = FindInScenes<ScenarioState>()->EndCriteria();
    ASSERT_EQ(rules.size(), 3u) << "the scenario's two and the victory location's";
    EXPECT_TRUE(dynamic_cast<const VictoryLocationOwnedEndCriterion*>(rules.back().get()));
    EXPECT_FALSE(FindInScenes<ScenarioUnit>());
    Step(3);
    EXPECT_TRUE(Scenes::FindObject("LocationMarker")) << "it removes itself without a location";
}

TEST_F(Bundles, AnUnsoundOneIsRefusedAndLeadsHome) {
    const std::string sound = ZipOf(R"("Rock": {})");
    std::string tampered = sound;
    // A local zip header takes 30 bytes and this entry's name 17, so without extra fields byte 60
    // falls into the packed data. The length stays the same, which makes the bundle damaged rather
    // than not a zip file.
    tampered[60] ^= 0x55;
    std::string deep = "{}";
    // Thirteen wrappings around the innermost object make 14 objects inside one another.
    for (int level = 0; level < 13; ++level) {
        deep = R"({"children": {"X": )" + deep + "}}";
    }

    // Each bundle has one fault, paired with a piece of the message it must cause. Some faults
    // show only in combination: two scales of 100 multiply to 10000, and a second Terrain is too
    // many only because the essentials already hold one.
    const std::pair<std::string, const char*> cases[] = {
        {sound.substr(0, sound.size() / 2), "not a zip file"},
        {tampered, "damaged"},
        {Archive::Pack({{"big", std::string(Archive::MaxBytes + 1, 'x')}}), "more than 128 MB"},
        {ZipOfPictures(), "need more than 256 MB"},
        {Archive::Pack({{"../escape", "x"}}), "unsafe name"},
        {Archive::Pack({{"scenes/ScenarioBase.json", "{}"}}), "has a scene of this name"},
        {Archive::Pack({{"manifest.json", "{}"}}), "Failed to load scenario scene"},
        {ZipOf(R"("X": {"XpManager#sly": {}})"), "class is not allowed"},
        {ZipOf(R"("X": {"extends": "templates/units/Tiger.json"})"), "not allowed in a bundle"},
        {ZipOf(R"("X": {"tag": "MainCamera"})"), "not allowed in a bundle"},
        {ZipOf(R"("X": {"layer": 13})"), "layer is not allowed"},
        {ZipOf(R"("X": {"MeshRenderer": {"material": {"class": "Medal"}}})"), "spell it out"},
        {ZipOf(R"("X": {"AudioSource": {"clip": "bundle/../scenes.json"}})"), "cannot refer"},
        {ZipOf(R"("X": {"MeshRenderer": {"mesh": "bundle/absent.glb"}})"), "no such file"},
        {ZipOf(R"("X": {"position": [1e30, 0, 0]})"), "too large a number"},
        {ZipOf(R"("X": {"scale": 100, "children": {"Y": {"scale": 100}}})"), "extreme a scale"},
        {ZipOf(R"("X": {"Terrain": {}})"), "more than 1 of this class"},
        {ZipOf(R"("X": )" + deep), "nested too deeply"},
        {ZipOf(R"("X": {})", R"("Ground": {"Terrain": {}})"), "must be the player's"}};
    for (const auto& [bytes, reason] : cases) {
        // A fresh capture for each case keeps the lines of earlier refusals out of the count
        // below.
        const support::LogCapture lines;
        LoadBytes(bytes);
        EXPECT_TRUE(lines.Contains(reason)) << reason;
        EXPECT_EQ(lines.Count("Failed to load scenario"), 1) << reason;
        EXPECT_EQ(Scenes::Active().Name(), "Base") << reason;
        EXPECT_TRUE(Scenes::AllRoots().empty()) << reason;
        EXPECT_FALSE(Content::Exists("scenes/Trial.json")) << reason;
    }

    Load(folder.Path() / "absent.scenario");
    EXPECT_EQ(Scenes::Active().Name(), "Base");
}

TEST_F(Bundles, TheSamplesPlayWithoutComplaint) {
    for (const char* const name : {"OrchardRaid", "LastFord"}) {
        // Both samples run within one test, so what the first left in the scenario's state must
        // not count for the second.
        ScenarioState::Reset();
        Load(Sample(name));
        ASSERT_EQ(Scenes::Active().Name(), name);
        EXPECT_TRUE(PlayUntil(ScenarioState::ShotsFired, 90)) << name;
        Play(30);
        EXPECT_EQ(log.Problems(), std::vector<std::string>()) << name;
    }
}

TEST_F(Bundles, ThePackerTakesAnAuthorsOwnFiles) {
    const std::filesystem::path source = folder.Path() / "Dunes";
    // The hut reaches its model in two steps, from the scene to parts/Hut.json and from there to
    // parts/hut.glb, so the packer has to follow references within files too.
    const auto writeScene = [&](std::string_view about) {
        Files::Write(source / "scene.json", fmt::format(R"({{"children": {{{}, "About": {},
            "Hut": {{"extends": "bundle/parts/Hut.json"}}}}}})",
                                                        Essentials, about));
    };
    Files::Write(source / "parts/Hut.json", R"({"extends": "bundle/parts/hut.glb"})");
    Files::Write(source / "parts/hut.glb", Content::Read("models/Shed.glb"));
    // Without a ScenarioManifest in the scene, packing must fail.
    writeScene("{}");
    EXPECT_THROW(pack::PackScenario(source), Error);

    writeScene(R"({"ScenarioManifest": {"_title": "Dunes"}})");
    const Content::FileSet entries = pack::PackScenario(source);
    EXPECT_EQ(Json::Parse(entries.at("manifest.json"), "test")["Title"].AsText(), "Dunes");
    LoadBytes(Archive::Pack(entries));
    ASSERT_EQ(Scenes::Active().Name(), "Dunes");
    // A mesh below the hut shows that the whole chain of references survived packing and loading.
    EXPECT_TRUE(Scenes::FindObject("Hut")->FindBelow<MeshRenderer>()->GetMesh());
}

} // namespace
} // namespace Zelkova
