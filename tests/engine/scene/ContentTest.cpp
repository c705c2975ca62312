/*
 * Loads scenes and templates from JSON text and checks the objects, references and shared assets
 * that come of them. The fixture registers the classes that the JSON names and adds tank.json,
 * which the tests extend, instantiate or refer to as an asset. Later tests follow how long assets
 * live across scenes and releases, and the last one feeds in broken content and expects an error
 * that tells where the mistake is.
 */
#include "engine/core/Error.h"
#include "engine/scene/content/Template.h"
#include "support/WorldTest.h"

#include <gmock/gmock.h>

namespace engine {
namespace {

struct Rule : Asset {
    static void Describe(TypeBuilder<Rule>& type) {
        // PerScene is what the freshness test relies on: a limit changed in one scene must not
        // show up in the next.
        type.PerScene().Setting("limit", &Rule::limit);
    }

    int limit = 0;
};

struct Mount {
    static void Describe(TypeBuilder<Mount>& type) { type.Setting("point", &Mount::point); }

    Ref<SceneObject> point;
};

struct Cannon : Component {
    static void Describe(TypeBuilder<Cannon>& type) {
        type.Setting("calibre", &Cannon::calibre)
            .Setting("range", &Cannon::range)
            .Setting("twin", &Cannon::twin)
            .Setting("mounts", &Cannon::mounts)
            .Setting("shell", &Cannon::shell)
            .Setting("rule", &Cannon::rule);
    }

    int calibre = 0;
    float range = 0;
    Ref<Cannon> twin;
    std::vector<Mount> mounts;
    TemplatePtr shell;
    std::shared_ptr<Rule> rule;
};

class ContentTest : public support::WorldTest {
protected:
    ContentTest() {
        Types().Add<Cannon, Rule>();
        // The twin points to a second Cannon on the same object, and the mount names a grandchild
        // by its bare name, so both references must be resolved anew within each copy of the
        // template.
        AddFile("tank.json", R"({
            "parameters": {"calibre": 75}, "layer": 9,
            "Cannon": {"calibre": "$calibre", "range": 500, "twin": ":Cannon#coax",
                       "mounts": [{"point": "Muzzle"}]},
            "Cannon#coax": {},
            "children": {"Turret": {"children": {"Muzzle": {}, "Aerial": {}}}}})");
    }
};

TEST_F(ContentTest, ATemplateIsExtendedNestedAndOverriddenValueByValue) {
    // The second tank gets 88 through "$calibre", its own range in place of 500, a moved muzzle,
    // and no aerial, because null removes a child. The "#2" keeps the key distinct and does not
    // become part of the name.
    const Scene& scene = LoadScene(R"({"children": {
        "Plain": {"extends": "tank.json"},
        "Tank#2": {"extends": "tank.json", "with": {"calibre": 88}, "Cannon": {"range": 900},
                   "children": {"Turret/Muzzle": {"position": [0, 0, 3]}, "Turret/Aerial": null}}}})");
    const SceneObject& heavy = *scene.Roots()[1];
    const Cannon& cannon = *heavy.Find<Cannon>();
    EXPECT_EQ(heavy.Name(), "Tank");
    EXPECT_EQ(scene.Roots()[0]->Find<Cannon>()->calibre, 75);
    EXPECT_EQ(cannon.calibre, 88);
    EXPECT_EQ(cannon.range, 900);
    EXPECT_FALSE(heavy.FindChild("Turret/Aerial"));
    // Its own muzzle, not that of the first tank in the scene.
    EXPECT_EQ(cannon.mounts[0].point->Position(), Vec3(0, 0, 3));
    // Layer 9 is set on the root of the template alone, so the muzzle two levels down must have
    // taken it over.
    EXPECT_EQ(cannon.mounts[0].point->Layer(), 9);
}

TEST_F(ContentTest, ACopyRefersToItsOwnParts) {
    const SceneObject& copy = Instantiate(*Assets::Load<Template>("tank.json"));
    const std::vector<Cannon*> cannons = copy.FindAll<Cannon>();
    // FindAll returns the cannons in the order of the file, so the second one is "Cannon#coax".
    EXPECT_EQ(cannons[0]->twin, cannons[1]);
    EXPECT_EQ(cannons[0]->mounts[0].point, copy.FindChild("Turret/Muzzle"));
}

TEST_F(ContentTest, TemplatesKeepTheirIdentityAndRulesAreFreshInEachScene) {
    AddFile("rule.json", R"({"limit": 3})");
    const std::string scene = R"({"children": {"A": {
        "Cannon": {"shell": "tank.json", "rule": "rule.json"}, "Cannon#2": {"rule": "rule.json"}}}})";
    const auto before = LoadScene(scene).Roots()[0]->FindAll<Cannon>();
    // This reference keeps the template in use through ReleaseUnused below, so the second scene
    // must find the same one instead of loading another.
    const TemplatePtr shell = before[0]->shell;
    EXPECT_EQ(before[0]->rule, before[1]->rule);
    // Both cannons share this rule, so the change would reach the second scene if the rule were
    // carried over.
    before[0]->rule->limit = 0;

    Assets::ReleaseUnused();
    const Cannon& after = *LoadScene(scene).Roots()[0]->Find<Cannon>();
    EXPECT_EQ(after.shell, shell);
    EXPECT_EQ(after.rule->limit, 3);
}

TEST_F(ContentTest, LoadedAssetsAreCountedByClassUntilNothingHoldsThem) {
    using Counts = std::map<std::string, int>;
    AddFile("rule.json", R"({"limit": 3})");
    const Counts before = Assets::CountLoaded();
    TemplatePtr tank = Assets::Load<Template>("tank.json");
    // The template is already held by `tank`, so loading it again must not raise the count a
    // second time.
    Assets::Load<Template>("tank.json");
    std::shared_ptr<Rule> rule = Assets::Load<Rule>("rule.json");

    Counts expected = before;
    ++expected["Template"];
    ++expected["Rule"];
    EXPECT_EQ(Assets::CountLoaded(), expected);
    tank.reset();
    rule.reset();
    // Dropping the last references comes first, since the release spares whatever is still held.
    Assets::ReleaseUnused();
    EXPECT_EQ(Assets::CountLoaded(), before);
}

TEST_F(ContentTest, AMalformedSceneNamesTheFileAndThePlace) {
    // The first two files lead back to themselves, one by extending and one through a setting, and
    // each way has its own message. The third is broken inside, so its error must name bad.json
    // and a path within it, not the scene.
    AddFile("loop.json", R"({"children": {"Again": {"extends": "loop.json"}}})");
    AddFile("own.json", R"({"Cannon": {"shell": "own.json"}})");
    AddFile("bad.json", R"({"Cannon": {"range": []}})");
    const std::pair<std::string, std::string> cases[] = {
        {R"({"Cannon": )", "scenes/Test.json: parse error at line 1"},
        {R"({"Canon": {}})", "scenes/Test.json: /children/A/Canon: unknown class"},
        {R"({"Rule": {}})", "/children/A/Rule: Rule is no Component"},
        {R"({"Cannon": {"size": 1}})", "/children/A/Cannon/size: Cannon has no such setting"},
        {R"({"Cannon": {"calibre": 7.5}})", "/children/A/Cannon/calibre: expected a whole number"},
        {R"({"Cannon": {"twin": "B"}})", "/children/A/Cannon/twin: there is no object \"B\""},
        {R"({"positon": [0, 0, 0]})", "/children/A/positon: unknown key"},
        {R"({"extends": "bad.json"})", "bad.json: /Cannon/range: expected a number"},
        {R"({"extends": "../x.json"})", "/children/A/extends: ../x.json: no such file"},
        {R"({"extends": "tank.json", "with": {"x": 1}})", "/children/A/with/x: no template"},
        {R"({"extends": "tank.json", "children": {"Hull/X": {}}})", "there is no child \"Hull\""},
        {R"({"extends": "loop.json"})", "loop.json: /children/Again/extends: the templates extend"},
        {R"({"Cannon": {"shell": "own.json"}})", "own.json: the files refer to each other"}};
    for (const auto& [object, message] : cases) {
        // Each case becomes the child "A", hence the "/children/A" in the paths. The first case
        // leaves its value out, so that the joined text is not valid JSON.
        EXPECT_THAT([&] { LoadScene(R"({"children": {"A": )" + object + "}}"); },
                    testing::ThrowsMessage<Error>(testing::HasSubstr(message)));
    }
}

} // namespace
} // namespace engine
