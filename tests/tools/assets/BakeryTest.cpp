/*
 * Runs the bakery on tiny recipes with a baker that copies one file's content into another, so
 * counts, errors and files show what it did. The tests change recipes, outputs or settings between
 * calls of `Bake` and check how the next call responds.
 */
#include "assets/driver/Bakery.h"

#include "engine/core/Files.h"
#include "support/TempFolder.h"

#include <gmock/gmock.h>

namespace assets {
namespace {

using engine::Files::Exists;
using testing::ElementsAre;
using testing::HasSubstr;

/// Its recipes name a file to write and another recipe to copy into it.
class BakeryTest : public testing::Test {
protected:
    BakeryTest() {
        Put("_shared.json", "1");
        Put("_other.json", "2");
        Put("a.json", R"({"to": "a.txt", "from": "_shared.json"})");
        Put("b.json", R"({"to": "b.txt", "from": "_other.json"})");
    }

    void Put(const std::string& name, std::string_view text) {
        engine::Files::Write(settings.recipes / "notes" / name, text);
    }
    BakeReport Bake() const {
        const auto copy = [](BakeJob& job) {
            const Json recipe = job.ReadRecipe();
            // The source is read through `job`, and a change to that file alone must bake the
            // recipe again, as the first test checks.
            job.Write(recipe["to"].AsText(), job.Read("notes/" + recipe["from"].AsText()).Dump());
        };
        return BakeAll(settings, {{"notes", copy}});
    }

    support::TempFolder folder;
    // Declared after `folder`, because its initialiser uses it.
    BakeSettings settings{folder / "recipes", folder / "baked", 4};
};

TEST_F(BakeryTest, BakesOnlyWhatIsOutOfDate) {
    // Two of the four files count: those with a leading underscore are there to be read by recipes
    // and are not baked themselves.
    EXPECT_EQ(Bake().baked, 2);
    EXPECT_EQ(Bake().baked, 0);

    Put("_shared.json", "3");
    EXPECT_EQ(Bake().baked, 1);
    EXPECT_EQ(engine::Files::Read(settings.output / "a.txt"), "3");

    // A missing output makes its recipe out of date though no input changed, and a new tool
    // version does so for both.
    std::filesystem::remove(settings.output / "b.txt");
    EXPECT_EQ(Bake().baked, 1);
    ++settings.toolVersion;
    EXPECT_EQ(Bake().baked, 2);
}

TEST_F(BakeryTest, RemovesWhatNoRecipeMakesAnyMore) {
    Bake();
    std::filesystem::remove(settings.recipes / "notes/a.json");
    // The recipe stays but writes elsewhere, so its former output has to go just like that of the
    // deleted recipe.
    Put("b.json", R"({"to": "c.txt", "from": "_other.json"})");
    Bake();
    EXPECT_FALSE(Exists(settings.output / "a.txt"));
    EXPECT_FALSE(Exists(settings.output / "b.txt"));
    EXPECT_TRUE(Exists(settings.output / "c.txt"));
}

TEST_F(BakeryTest, AFaultyRecipeFailsEveryTimeAndSparesTheRest) {
    Bake();
    const std::pair<const char*, const char*> faults[] = {
        {"{", "notes/b.json"},
        {R"({"to": "../escaped.txt", "from": "_other.json"})", "outside the baked folder"},
        {R"({"to": "a.txt", "from": "_other.json"})", "both make a.txt"}};
    for (const auto& [recipe, complaint] : faults) {
        Put("b.json", recipe);
        EXPECT_THAT(Bake().errors, ElementsAre(HasSubstr(complaint)));
        // The second bake has no new input, yet must complain again: a failure may not be
        // remembered as done.
        EXPECT_THAT(Bake().errors, ElementsAre(HasSubstr(complaint)));
    }
    EXPECT_FALSE(Exists(folder / "escaped.txt"));

    std::filesystem::remove(settings.recipes / "notes/b.json");
    EXPECT_THAT(Bake().errors, ElementsAre());
    EXPECT_EQ(engine::Files::Read(settings.output / "a.txt"), "1") << "the clash overwrote it";
}

} // namespace
} // namespace assets
