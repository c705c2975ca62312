/*
 * Checks how a solo match is scored, ended and remembered. Begin resets the shared match state and
 * loads a fresh scene with the player's Sherman and one enemy Tiger; tests then record casualties,
 * raise messages or let time run, and either close the match through EndWith or wait for its own
 * rules to do so. Force 0 is the player's side, force 1 the enemy's. Lifetime counts and XP
 * outlast a Begin, so later matches in a test build on earlier ones.
 */
#include "engine/scene/MessageRouter.h"
#include "engine/scene/content/Assets.h"
#include "game/battle/units/Soldier.h"
#include "game/scenario/EndCriteria.h"
#include "game/scenario/Inventory.h"
#include "game/scenario/ObjectiveTip.h"
#include "game/scenario/ScenariosRepository.h"
#include "game/scenario/VictoryFlag.h"
#include "game/scenario/XpManager.h"
#include "game/shell/LocalStorage.h"
#include "game/shell/Messages.h"
#include "support/BattleTest.h"

#include <gmock/gmock.h>

namespace Zelkova {
namespace {

using namespace engine;
using testing::ElementsAre;
using testing::IsEmpty;

class SoloMatch : public support::BattleTest {
protected:
    /// A fresh match under the stock rules, with the player far from the origin.
    void Begin(std::string_view settings = R"({"_scenario": "data/scenarios/FirstContact.json"})") {
        // Reset comes first, so the new match does not start from the last one's state. settings
        // is the whole value of ScenarioState: a test that passes its own has to name the scenario
        // again if it wants one.
        ScenarioState::Reset();
        LoadScene(fmt::format(R"({{"children": {{
            "Root": {{"Bootstrap": {{}}}},
            "Terrain": {{"layer": 8, "Terrain": {{}}, "TerrainCollider": {{}}}},
            "Match": {{"extends": "templates/match/Solo.json", "ScenarioState": {}}}}}}})",
                              settings));
        player = &PlaceDummy("Sherman75", {0, -200}, 0, R"("Unit": {"_isDevicePlayer": true})");
        enemy = &PlaceDummy("Tiger", {0, 300});
        Step();
    }

    void Record(std::string_view type, int count) {
        const auto original = Assets::Load<Template>(fmt::format("templates/units/{}.json", type));
        for (int each = 0; each < count; ++each) {
            Match().RecordCasualty(*original->Root().Find<Unit>());
        }
    }

    /// Returns the XP earned.
    static int EndWith(std::optional<int> winner) {
        // Works on the difference, because XP carries over from match to match. No winner means a
        // draw.
        const int before = Xp().DevicePlayerXp();
        Match().SetWinningForceIndex(winner);
        Match().End();
        return Xp().DevicePlayerXp() - before;
    }

    static std::vector<std::string> Medals() {
        std::vector<std::string> names;
        for (const MedalPtr& medal : Match().AwardsEarned()) {
            names.push_back(medal->Name());
        }
        return names;
    }

    static VictoryFlag& PlaceFlag() {
        return *Spawn(R"({"extends": "templates/match/VictoryLocation.json"})").Find<VictoryFlag>();
    }

    static XpManager& Xp() { return *Services::Find<XpManager>(); }

    Ref<Unit> player;
    Ref<Unit> enemy;
};

TEST_F(SoloMatch, PaysCreditAndTimeBonusForAWin) {
    // 0.1 minutes is 6 seconds. A win after 3 of them gets 50 * (1 - 3 / 6) = 25 on top of the
    // credit; after 7 seconds no bonus is left. The match under "{}" is won at once and gets the
    // full 50.
    const std::string quick =
        R"({"_scenario": "data/scenarios/FirstContact.json", "_timeBonusMaxMinutes": 0.1})";
    Begin(quick);
    Play(3);
    EXPECT_EQ(EndWith(0), 40 + 25);
    EXPECT_EQ(EndWith(0), 0) << "a match ends once";

    Begin(quick);
    Play(7);
    EXPECT_EQ(EndWith(0), 30);

    Begin("{}");
    EXPECT_EQ(EndWith(0), 20 + 50);
    EXPECT_EQ(Match().NumScenariosWon(), 3);
}

TEST_F(SoloMatch, WeighsCasualtiesAndHalvesTheXpOfTheDead) {
    Begin();
    Record("Tiger", 2);
    Record("WehrmachtRifle", 5);
    Record("USRifle", 3);
    EXPECT_EQ(EndWith(1), 25);
    EXPECT_EQ(Match().LifetimeNumCasualtiesInflicted(), 13);
    EXPECT_EQ(Match().NumScenariosLost(), 1);

    Begin();
    Record("Tiger", 5);
    Record("Sherman75", 1);
    Record("M8Greyhound", 1);
    Record("USRifle", 4);
    Messages::Raise(DevicePlayerKilledMessage{});
    // Five Tigers bring 50 and the losses take 7 off; the player's death halves the 43, and
    // integer division leaves 21.
    EXPECT_EQ(EndWith(std::nullopt), (50 - 5 - 1 - 1) / 2);
    EXPECT_EQ(Match().LifetimeNumCasualtiesSuffered(), 3 + 10);
    EXPECT_EQ(Match().NumScenariosDraw(), 1);
}

TEST_F(SoloMatch, AwardsEachMedalOnlyWhenThisMatchEarnedIt) {
    Begin();
    EndWith(1);
    EXPECT_THAT(Medals(), ElementsAre("Valour"));

    // With 4 wins stored, this win is the fifth and brings Victory; the sixth, at the end of the
    // test, does not. The rifleman lost sets this match apart from the first, which lost nobody
    // and earned Valour. Thirteen Tigers earn Gunnery, twelve do not.
    LocalStorage::SetInt("NumScenariosWon", 4);
    Begin();
    Record("USRifle", 1);
    Record("Tiger", 13);
    EndWith(0);
    EXPECT_THAT(Medals(), ElementsAre("Service", "Victory", "Gunnery"));

    Begin();
    Record("USRifle", 1);
    Record("Tiger", 12);
    EndWith(1);
    EXPECT_THAT(Medals(), IsEmpty());

    Begin();
    Messages::Raise(DevicePlayerKilledMessage{});
    EndWith(0);
    EXPECT_THAT(Medals(), IsEmpty());
}

TEST_F(SoloMatch, AsksItsRulesInOrderEveryTenSeconds) {
    Begin();
    // Two rules are now met that name opposite winners: force 1 is gone, but the player is dead.
    // Force 1 must win, so the player's death has to be asked about first.
    enemy->LeaveManifest();
    Messages::Raise(DevicePlayerKilledMessage{});
    Play(9.8f);
    EXPECT_FALSE(Match().HasEnded());
    Play(0.4f);
    EXPECT_EQ(Match().WinningForceIndex(), 1);
}

TEST_F(SoloMatch, DoesNotEndWhileItIsBeingLeft) {
    Begin();
    enemy->LeaveManifest();
    Messages::Raise(SceneChangingMessage{});
    Play(11);
    EXPECT_FALSE(Match().HasEnded());
    EXPECT_EQ(Match().NumScenariosWon(), 0);
}

TEST_F(SoloMatch, NoSideIsWipedOutBeforeTheLastSpawnerHasFired) {
    Begin();
    SceneObject& spawner = Spawn(R"({"Spawner": {"_waitForTrigger": true}})");
    enemy->LeaveManifest();
    // The check at 10 seconds finds the spawner still waiting. The one at 20 comes after its
    // destruction and ends the match.
    Play(11);
    EXPECT_FALSE(Match().HasEnded());
    DestroyNow(spawner);
    Play(10);
    EXPECT_TRUE(Match().HasDevicePlayerWon());
    EXPECT_TRUE(log.Contains("WipedOutEndCriterion: Force 1 is wiped out"));
}

TEST_F(SoloMatch, IsWonByTakingTheFlag) {
    Begin();
    const VictoryFlag& flag = PlaceFlag();
    // With a soldier of both sides near the flag, possession must not move. The Tiger stays on the
    // map, so the later win cannot come from force 1 being wiped out.
    PlaceDummy("USRifle", {5, 0});
    const Unit& defender = PlaceDummy("WehrmachtRifle", {-5, 0});
    Play(11);
    EXPECT_EQ(flag.CurrentPossession(), 1.0f);
    EXPECT_FALSE(flag.IsAlarmActive());

    defender.Find<Soldier>()->SetIsAlive(false);
    ASSERT_TRUE(PlayUntil([&] { return flag.IsAlarmActive(); }, 3));
    // Half the possession is gone in 15 seconds. The limit of 26 below covers the other 15 and up
    // to 10 more until the rules are next asked.
    Play(15);
    EXPECT_NEAR(flag.CurrentPossession(), 0.5f, 0.01f);
    EXPECT_LT(flag.Object().FindChild("Flag")->LocalPosition().y, 0.2f);
    EXPECT_TRUE(PlayUntil([] { return Match().HasDevicePlayerWon(); }, 26));
}

TEST_F(SoloMatch, AnAbandonedFlagDriftsBackToItsFirstHolder) {
    Begin();
    const VictoryFlag& flag = PlaceFlag();
    Unit& attacker = PlaceDummy("USRifle", {5, 0});
    ASSERT_TRUE(PlayUntil([&] { return flag.CurrentPossession() < 0.6f; }, 20));
    DestroyNow(attacker.Object());
    Play(25);
    EXPECT_EQ(flag.Holder(), 1);
    EXPECT_FALSE(flag.IsAlarmActive());
    EXPECT_FALSE(Match().HasEnded());
}

TEST_F(SoloMatch, LevelsFollowXpAndSaturate) {
    // The figures fit a threshold that doubles from 100 XP at level 2: level 4 starts at 400, and
    // level 26 at 100 * 2^24 = 1,677,721,600. The next doubling does not fit an int, and the
    // largest int gives level 100.
    constexpr int Most = std::numeric_limits<int>::max();
    for (const auto& [xp, level] :
         {std::pair{99, 1}, {100, 2}, {450, 4}, {1'677'721'600, 26}, {Most, 100}}) {
        EXPECT_EQ(XpManager::GetLevelForXp(xp), level) << xp;
    }

    Begin();
    Xp().EarnXp(450);
    Xp().EarnXp(-20);
    Begin();
    EXPECT_EQ(Xp().DevicePlayerXp(), 450);
    EXPECT_EQ(Xp().DevicePlayerLevel(), 4);

    const auto& catalogue =
        *Spawn(R"({"extends": "templates/ScenariosRepository.json"})").Find<ScenariosRepository>();
    EXPECT_FALSE(catalogue.GetByTitle("Grey Beach")->IsLocked());
    EXPECT_TRUE(catalogue.GetBySceneName("WinterRidge")->IsLocked());
    EXPECT_EQ(catalogue.GetRandomMultiplayer()->gameMode, GameMode::Multiplayer);
    EXPECT_FALSE(catalogue.GetByUniqueId(200));

    // The sum would overflow, so XP stops at the largest int. This one award lifts the level by
    // nine, not to the 100 that GetLevelForXp gives for the same XP.
    Xp().EarnXp(Most);
    EXPECT_EQ(Xp().DevicePlayerXp(), Most);
    EXPECT_EQ(Xp().DevicePlayerLevel(), 4 + 9);
}

TEST_F(SoloMatch, InventoryKeepsItsStoredForm) {
    Begin();
    Inventory& inventory = *Services::Find<Inventory>();
    inventory.AdjustInventory("A", 2);
    inventory.AdjustInventory("B", -3);
    inventory.Save();
    EXPECT_EQ(LocalStorage::GetString("Inventory"),
              R"({"items":[{"inventoryItemKey":"A","quantity":2},)"
              R"({"inventoryItemKey":"B","quantity":0}]})");
    // This makes 7 in memory but is not saved: loading must replace the quantities with the stored
    // ones.
    inventory.AdjustInventory("A", 5);
    inventory.LoadOwnedItems();
    EXPECT_EQ(inventory.GetQuantityOwned("A"), 2);

    for (const char* const broken : {"", "{", "[]", "{}", R"({"items":[7]})"}) {
        LocalStorage::SetString("Inventory", broken);
        inventory.LoadOwnedItems();
        EXPECT_EQ(inventory.GetQuantityOwned("A"), 0) << broken;
    }
}

class ObjectiveTips : public support::BattleTest {};

TEST_F(ObjectiveTips, NameTheLocationsHourFromTheHullAndItsDistance) {
    SceneObject& hull = Spawn("{}");
    hull.SetPosition({100, 7, 50});
    struct Case {
        float yaw;
        Vec3 offset;
        std::string_view said;
    };
    // Metres are rounded to tens: (-300, 500) is 583 m away and reads 580. The hour is the bearing
    // less the hull's yaw, rounded to steps of 30 degrees: (200, 346) lies 30 degrees to the
    // right, at 1 o'clock, while (-90, 500), 10 degrees to the left, is still 12. At yaw 90 a
    // target straight along z lies at -90 degrees, so 9 o'clock.
    for (const auto& [yaw, offset, said] : {Case{0, {0, 30, 400}, "400 m at 12 o'clock"},
                                            {0, {347, 0, 0}, "350 m at 3 o'clock"},
                                            {0, {0, 0, -200}, "200 m at 6 o'clock"},
                                            {0, {-200, 0, 0}, "200 m at 9 o'clock"},
                                            {0, {200, 0, 346}, "400 m at 1 o'clock"},
                                            {0, {-90, 0, 500}, "510 m at 12 o'clock"},
                                            {0, {-300, 0, 500}, "580 m at 11 o'clock"},
                                            {90, {0, 0, 300}, "300 m at 9 o'clock"},
                                            {-90, {0, 0, 300}, "300 m at 3 o'clock"},
                                            {180, {0, 0, 300}, "300 m at 6 o'clock"}}) {
        hull.SetEuler({0, yaw, 0});
        EXPECT_EQ(ObjectiveTip::Fill("{metres} at {clock}", hull, hull.Position() + offset), said)
            << yaw << " " << offset.x << " " << offset.z;
    }
    EXPECT_EQ(ObjectiveTip::Fill("No words to fill.", hull, {}), "No words to fill.");
}

} // namespace
} // namespace Zelkova
