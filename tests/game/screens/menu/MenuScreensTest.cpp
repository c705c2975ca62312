#include "engine/audio/AudioSource.h"
#include "engine/bundle/Archive.h"
#include "engine/core/Files.h"
#include "engine/services/Online.h"
#include "engine/ui/text/Label.h"
#include "engine/ui/widgets/ScrollView.h"
#include "game/net/platoon/MultiplayerPreferences.h"
#include "game/online/AuthenticationManager.h"
#include "game/scenario/Inventory.h"
#include "game/scenario/remote/RemoteScenarioManager.h"
#include "game/screens/menu/Leaderboard.h"
#include "game/screens/menu/MissionBoard.h"
#include "game/screens/menu/Profile.h"
#include "game/screens/menu/SmallScreens.h"
#include "game/screens/menu/Tutorial.h"
#include "game/screens/menu/custom/CustomScenarios.h"
#include "game/screens/menu/multiplayer/PlatoonBuilder.h"
#include "server/Device.h"
#include "server/LocalServers.h"
#include "support/GameTest.h"
#include "support/LoopbackSocket.h"

#include <gmock/gmock.h>

namespace Zelkova {
namespace {

using namespace engine;
using testing::ElementsAre;
using testing::IsEmpty;
namespace fs = std::filesystem;

/// The screens of the home scene, with a service behind them.
class MenuScreens : public support::GameTest {
protected:
    MenuScreens() {
        Online::Open({.serviceUrl = service.Url(), .dataFolder = folder.Path()});
        LoadScene(
            R"({"extends": "scenes/Base.json", "children": {"Terrain": null, "Camp": null}})");
        Settle();
    }

    /// Until every reply is in and every segue over.
    void Settle() {
        Play(0.5f);
        ASSERT_TRUE(support::WaitUntil([&] {
            Step();
            return !Online::IsBusy();
        }));
        Play(0.5f);
    }

    template <class T>
    static T& The() {
        return *Ref(FindInScenes<T>(Inactive::Include));
    }
    static MissionBoardViewModel& Board() { return The<MissionBoardViewModel>(); }
    static bool IsShown(std::string_view text) {
        return std::ranges::any_of(FindAllInScenes<Label>(),
                                   [&](Label* label) { return label->ShownText() == text; });
    }

    static ScenarioPtr Titled(const std::string& title) {
        const auto scenario = std::make_shared<Scenario>();
        scenario->title = title;
        return scenario;
    }

    /// Their scores on the board of "Hill" are 100, 200 and so on.
    void PostRivals(int count) {
        for (int rival = 1; rival <= count; ++rival) {
            support::Device(service.Url(), folder / fmt::format("rival{}", rival))
                .Score(100 * rival, 100);
        }
    }
    void OpenLeaderboard(const std::string& title) {
        Board().OpenScenario(Titled(title));
        Settle();
        The<ScenarioPopupViewModel>().ShowLeaderboard();
    }
    static std::vector<int> ShownRanks() {
        std::vector<int> ranks;
        for (const auto* row : FindAllInScenes<LeaderboardEntryViewModel>()) {
            ranks.push_back(row->Rank());
        }
        std::ranges::sort(ranks);
        return ranks;
    }

    server::LocalService service{folder.Path() / "server", std::vector<std::filesystem::path>()};
};

TEST_F(MenuScreens, TheSecondBlockHoldsThePlayersNeighboursOrTheRunnersUp) {
    PostRivals(9);
    OpenLeaderboard("Hill");
    Settle();
    EXPECT_TRUE(IsShown("Hill Leaders"));
    EXPECT_THAT(ShownRanks(), ElementsAre(1, 2, 3, 4, 5, 6));

    const std::pair<int, std::vector<int>> cases[] = {{250, {1, 2, 3, 7, 8, 9}},
                                                      {850, {1, 2, 3, 4, 5, 6}}};
    for (const auto& [score, ranks] : cases) {
        The<AuthenticationManager>().ReportScore(Titled("Hill"), score, score);
        The<LeaderboardViewModel>().OnWillTransitionIn();
        Settle();
        EXPECT_EQ(ShownRanks(), ranks) << score;
        EXPECT_TRUE(IsShown(AuthenticationManager::DisplayName()));
    }
}

TEST_F(MenuScreens, LateRepliesOfAnEarlierLoadAreIgnored) {
    PostRivals(5);
    OpenLeaderboard("Hill");
    The<LeaderboardViewModel>().SetLeaderboardScenario(Titled("Dale"));
    The<LeaderboardViewModel>().OnWillTransitionIn();
    Settle();
    EXPECT_TRUE(IsShown("Dale Leaders"));
    EXPECT_THAT(ShownRanks(), IsEmpty());
}

TEST_F(MenuScreens, AReopenedLeaderboardShowsOnlyItsLoadingWhileTheServerIsSlow) {
    PostRivals(6);
    OpenLeaderboard("Hill");
    Settle();
    ASSERT_THAT(ShownRanks(), ElementsAre(1, 2, 3, 4, 5, 6));
    The<LeaderboardViewModel>().Dismiss();
    Settle();

    support::StalledServer slow;
    Online::Open({.serviceUrl = slow.Url(), .dataFolder = folder.Path()});
    The<ScenarioPopupViewModel>().ShowLeaderboard();
    for (int frame = 0; frame < 60; ++frame) {
        Step();
        EXPECT_THAT(ShownRanks(), IsEmpty()) << "frame " << frame;
        EXPECT_FALSE(IsShown("Nobody has a score here yet.")) << "frame " << frame;
    }
    EXPECT_TRUE(IsShown("Loading Leaderboard..."));
}

TEST_F(MenuScreens, AnEmptyLeaderboardSaysWhy) {
    OpenLeaderboard("Hill");
    Settle();
    EXPECT_TRUE(IsShown("Hill Leaders") && IsShown("Nobody has a score here yet."));
    The<LeaderboardViewModel>().Dismiss();
    Settle();

    // Nothing listens on port 1.
    Online::Open({.serviceUrl = "http://127.0.0.1:1", .dataFolder = folder.Path()});
    The<ScenarioPopupViewModel>().ShowLeaderboard();
    Settle();
    EXPECT_TRUE(IsShown("Hill Leaders") && IsShown("The scores could not be fetched."));
}

TEST_F(MenuScreens, ARowWithoutAnEntryIsBlank) {
    auto& row = SceneObject::Create("Row").Add<LeaderboardEntryViewModel>();
    row.SetData({});
    EXPECT_EQ(row.Rank(), 0);
    EXPECT_FALSE(row.IsFirst() || row.IsAboveThird() || row.Picture());
}

TEST_F(MenuScreens, TheEditorReopensWithTheAccountsNameAndNoError) {
    constexpr std::string_view TooShort = "Name must be between 3 and 20 characters";
    AuthenticationManager::SetDisplayName("Ann Lee");
    Board().OpenProfile();
    Settle();
    The<ProfileViewModel>().ChangeDisplayName();
    Settle();

    auto& editor = The<ChangeDisplayNameViewModel>();
    editor.SetDisplayName("von   der\tHeide");
    EXPECT_EQ(editor.DisplayName(), "Von DerHeide");
    editor.SetDisplayName("bo");
    Step();
    EXPECT_TRUE(IsShown("Bo") && IsShown(TooShort));
    editor.Commit();
    Settle();
    ASSERT_FALSE(editor.Object().IsActiveInHierarchy());

    The<ProfileViewModel>().ChangeDisplayName();
    Settle();
    EXPECT_TRUE(IsShown("Ann Lee"));
    EXPECT_FALSE(IsShown("Bo") || IsShown(TooShort));
}

TEST_F(MenuScreens, TheProfilesMedalsReadAtOneSizeAndScrollWhenTheyOutgrowThePage) {
    for (const char* const medal :
         {"Service Medal", "Gunnery Badge", "Victory Star", "Campaign Cross", "Medal of Valour"}) {
        The<Inventory>().AdjustInventory(medal, 1);
    }
    Board().OpenProfile();
    Settle();

    const auto rows = FindAllInScenes<ProfileAwardViewModel>();
    ASSERT_EQ(rows.size(), 5u);
    std::map<std::string, std::set<float>> sizes;
    for (const ProfileAwardViewModel* row : rows) {
        for (Label* label : row->FindAllBelow<Label>()) {
            sizes[label->Object().Name()].insert(label->ShownSize());
            EXPECT_TRUE(label->Fits()) << label->ShownText();
        }
    }
    for (const auto& [part, shown] : sizes) {
        EXPECT_EQ(shown.size(), 1u) << part;
    }

    ScrollView& list = *Ref(rows.front()->FindAbove<ScrollView>());
    const Rect view = Rectangle::Of(list.Object()).LocalRect();
    const Rect last = Rectangle::Of(rows.back()->Object()).BoundsIn(list.Object());
    EXPECT_GT(view.min.y, last.min.y) << "five medals fit the page";
    EXPECT_TRUE(list.Scrolls(VerticalAxis));

    // Left scrolled to its end, the record opens at the top of the list again.
    list.SetNormalizedPosition({0, 0});
    The<ProfileViewModel>().Dismiss();
    Settle();
    Board().OpenProfile();
    Settle();
    EXPECT_GT(list.NormalizedPosition().y, 0.9f);
}

TEST_F(MenuScreens, TheOpenProfileShowsXpAsItIsRestored) {
    AuthenticationManager::EarnXp(450);
    Board().OpenProfile();
    Settle();
    EXPECT_TRUE(IsShown("450 XP") && IsShown("Level 4"));
}

TEST_F(MenuScreens, TheTutorialIsNarratedAndBeginsAfresh) {
    auto& tutorial = The<TutorialViewModel>();
    const AudioSource& narrator = *Scenes::FindObject("Narrator")->Find<AudioSource>();
    Board().OpenTutorial();
    Play(2);
    tutorial.NavigatePrevious();
    EXPECT_FALSE(tutorial.HasPrevious());
    tutorial.NavigateNext();
    Play(2);
    EXPECT_TRUE(tutorial.HasPrevious() && narrator.IsPlaying());

    tutorial.Dismiss();
    Play(1.5f);
    EXPECT_FALSE(narrator.IsPlaying());
    Board().OpenTutorial();
    Play(1);
    EXPECT_TRUE(tutorial.HasNext() && !tutorial.HasPrevious());
}

TEST_F(MenuScreens, AVoteIsReportedOnce) {
    The<FeedbackViewModel>().VoteBugs();
    const std::string events = Files::Read(folder / "analytics.jsonl");
    EXPECT_THAT(events, testing::HasSubstr("VoteBugs"));
    The<FeedbackViewModel>().VoteBugs();
    EXPECT_EQ(Files::Read(folder / "analytics.jsonl"), events);
}

TEST_F(MenuScreens, TheLoginScreenMovesOnOnlyAfterASuccess) {
    auto& login = Spawn(R"({"extends": "ui/menu/Screen.json", "AuthenticateViewModel": {}})",
                        Scenes::FindObject("Menu"));
    auto& screen = *login.Find<AuthenticateViewModel>();
    Step(2);
    ASSERT_FALSE(login.IsActiveInHierarchy());

    Online::Open({.dataFolder = folder.Path()});
    screen.ShowAuthenticatedView(Board(), The<FeedbackViewModel>());
    Settle();
    EXPECT_TRUE(login.IsActiveInHierarchy());

    Online::Open({.serviceUrl = service.Url(), .dataFolder = folder.Path()});
    screen.Login();
    Settle();
    EXPECT_FALSE(login.IsActiveInHierarchy());
    EXPECT_TRUE(IsShown("Suggestion box"));
}

TEST_F(MenuScreens, TheNameEditorStandsBehindTheLoginAndLeadsBackToTheProfile) {
    auto& login = The<AuthenticateViewModel>();
    auto& profile = The<ProfileViewModel>();
    auto& editor = The<ChangeDisplayNameViewModel>();
    Online::Open({.dataFolder = folder.Path()});
    Board().OpenProfile();
    Settle();
    profile.ChangeDisplayName();
    Settle();
    EXPECT_TRUE(IsShown("We weren't able to login with your Google Play account."));
    login.Dismiss();
    Settle();
    EXPECT_TRUE(profile.Object().IsActiveInHierarchy());

    // Logged out, then logged in: the login screen gives way either time.
    Online::Open({.serviceUrl = service.Url(), .dataFolder = folder.Path()});
    for (int visit = 0; visit < 2; ++visit) {
        profile.ChangeDisplayName();
        Settle();
        EXPECT_TRUE(editor.Object().IsActiveInHierarchy()) << visit;
        EXPECT_FALSE(login.Object().IsActiveInHierarchy()) << visit;
        editor.Dismiss();
        Settle();
        EXPECT_TRUE(profile.Object().IsActiveInHierarchy()) << visit;
    }
}

TEST_F(MenuScreens, ADownloadThatFailsItsHashIsToldOnThePopupAndNothingIsKept) {
    const fs::path shelf = folder / "shelf";
    const auto offer = [&](std::string_view payload) {
        const Json manifest = Json::Object({{"Title", "Dunes"}, {"Author", "Ann"}});
        Files::Write(shelf / "dunes.scenario", Archive::Pack({{"manifest.json", manifest.Dump()},
                                                              {"x", std::string(payload)}}));
    };
    offer("listed");
    const server::LocalService offering(folder / "offering", std::vector{shelf});
    Online::Open({.serviceUrl = offering.Url(), .dataFolder = folder.Path()});
    RemoteScenarioManager::Instance().Refresh();
    Settle();
    const RemoteScenarioPtr dunes = RemoteScenarioManager::Instance().RemoteScenarios().at(0);

    // Replaced after the list was made, the bundle comes with bytes that its listed hash denies.
    offer("not the bytes that were listed");
    The<CustomScenarioViewModel>().OpenRemoteScenario(dunes);
    Settle();
    auto& popup = The<RemoteScenarioPopupViewModel>();
    EXPECT_FALSE(IsShown("The download was damaged. Nothing was kept."));
    popup.Download();
    Settle();
    EXPECT_TRUE(IsShown("The download was damaged. Nothing was kept."));
    EXPECT_TRUE(IsShown("Download"));
    EXPECT_TRUE(log.Contains("does not match its hash"));
    EXPECT_FALSE(Files::Exists(dunes->BundleFilename()));
    for (const auto& entry : fs::directory_iterator(dunes->BundleFilename().parent_path())) {
        EXPECT_FALSE(entry.path().filename().string().starts_with("Dunes")) << entry.path();
    }

    // The next download starts without the complaint of the last.
    popup.Download();
    EXPECT_FALSE(popup.WasDownloadDamaged());
    Settle();
}

TEST_F(MenuScreens, APlatoonRowAnnouncesTheChangesOfThePlatoonItIsGivenOnly) {
    auto& row = *Spawn(R"({"PlatoonUnitViewModel": {}})").Find<PlatoonUnitViewModel>();
    const auto tank = Assets::Load<PlatoonUnit>("data/units/Sherman75.json");
    const std::shared_ptr<Platoon> players = MultiplayerPreferences::CreatePlatoon(100);
    row.SetData(Value(tank));
    ASSERT_EQ(row.GetPlatoon(), players);

    std::vector<std::string> announced;
    row.AddOnPropertyChangedListener(
        &row, [&](std::string_view name, const Value&) { announced.emplace_back(name); });
    const auto other = std::make_shared<Platoon>(100);
    other->IsValidationEnabled = true;
    row.SetPlatoon(other);
    players->AddUnit(tank);
    EXPECT_THAT(announced, IsEmpty()) << "the old platoon is still followed";

    other->AddUnit(tank);
    EXPECT_THAT(announced, ElementsAre("Quantity", "CanAdd", "CanRemove"));
    EXPECT_EQ(row.Quantity(), 1);
    EXPECT_EQ(row.GetPlatoon(), other);
}

} // namespace
} // namespace Zelkova
