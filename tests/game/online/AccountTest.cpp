/*
 * Runs the game's account code against a local service: logging in, naming the player, posting
 * scores and restoring experience. Answers arrive over later steps, so a test starts its requests,
 * settles, and then checks. The service can be stopped and brought back on the same folder to play
 * through an outage. The last two tests check leaderboard rows alone, without a service.
 */
#include "engine/scene/Services.h"
#include "engine/services/Online.h"
#include "engine/storage/Storage.h"
#include "game/online/AuthenticationManager.h"
#include "game/online/GameBackend.h"
#include "game/online/Leaderboards.h"
#include "game/online/UsernameGenerator.h"
#include "game/scenario/XpManager.h"
#include "server/LocalServers.h"
#include "support/GameTest.h"
#include "support/WaitUntil.h"

namespace Zelkova {
namespace {

using namespace engine;

class Account : public support::GameTest {
protected:
    Account() {
        // The service is built by its member initialiser before this body runs, so its address is
        // known here.
        Online::Open({.serviceUrl = service->Url(), .dataFolder = folder.Path()});
        EnterScene();
    }

    void EnterScene() {
        // The title has stray spaces, yet scores earned under it are later found with the title
        // Hill60.
        LoadScene(R"({"children": {"Root": {"Bootstrap": {}},
            "Match": {"ScenarioState": {"_scenario": {"title": " Hill  60"}}}}})");
    }

    void Settle() {
        // Gives calls just made the chance to become requests, or the service could look idle too
        // soon. A failed assertion here leaves only this method, not the test that called it.
        Step(2);
        ASSERT_TRUE(support::WaitUntil([&] {
            Step();
            return !Online::IsBusy();
        }));
    }

    /// Logs the device in past the game's own login, as another copy of the game on it would, and
    /// gives the account's name.
    std::string AuthenticateAsAnotherCopy(std::string_view name) {
        std::string answer;
        // The callback writes to a local by reference, so the answer must be in before the return;
        // settling waits for it. For an existing account the name passed here changes nothing.
        Online::Backend().AuthenticateDevice(
            name, [&](const AuthenticationReply& reply) { answer = reply.displayName; });
        Settle();
        return answer;
    }

    void RenameWhileTheServiceIsDown(std::string_view name) {
        service.reset();
        AuthenticationManager::SetDisplayName(name);
        Settle();
    }

    void LogInOnceTheServiceIsBack() {
        // The same folder keeps the accounts. The address is read from the new service, so Online
        // has to be opened again before the login.
        service.emplace(folder.Path() / "server", std::vector<std::filesystem::path>());
        Online::Open({.serviceUrl = service->Url(), .dataFolder = folder.Path()});
        Manager().Login({});
        Settle();
    }

    static AuthenticationManager& Manager() { return *Services::Find<AuthenticationManager>(); }
    static XpManager& Xp() { return *Services::Find<XpManager>(); }

    std::optional<server::LocalService> service{std::in_place, folder.Path() / "server",
                                                std::vector<std::filesystem::path>()};
};

TEST_F(Account, PostsScoresAndRestoresXp) {
    AuthenticationManager::SetDisplayName("  Ann ");
    Xp().EarnXp(150);
    Settle();
    Xp().EarnXp(60);
    Settle();

    Scenario scenario;
    scenario.title = "Hill60";
    std::optional<LeaderboardEntries> rows;
    AuthenticationManager::GetLeaderboardAroundMeEntries(scenario, 3,
                                                         [&](const auto& got) { rows = got; });
    Settle();
    ASSERT_TRUE(rows && rows->size() == 1);
    const LeaderboardEntry& row = *rows->front();
    // The later 60 leaves the row as the 150 made it, total included, although the player has 210
    // by then.
    EXPECT_EQ(std::tie(row.PlayerName, row.Rank, row.Score, row.TotalXp, row.IsMe),
              std::make_tuple(std::string("Ann"), 1, 150, 150, true));

    Xp().ResetXp();
    bool wasAnsweredAtOnce = false;
    // Already logged in, so the callback runs inside the call. The account's experience still
    // arrives afterwards and undoes the reset.
    Manager().Login([&](bool isSuccess) { wasAnsweredAtOnce = isSuccess; });
    EXPECT_TRUE(wasAnsweredAtOnce);
    Settle();
    EXPECT_EQ(Xp().DevicePlayerXp(), 210);
    EXPECT_EQ(Xp().DevicePlayerLevel(), 3);
    EXPECT_TRUE(log.Problems().empty());
}

TEST_F(Account, ALoginOutlivesItsScene) {
    int successes = 0;
    Manager().Login([&](bool isSuccess) { successes += isSuccess; });
    Manager().Login([&](bool isSuccess) { successes += isSuccess; });
    // The scene has to change while the login is under way, so the request must have started
    // first. Both callers asked the old scene's manager and still get their answers.
    ASSERT_TRUE(PlayUntil(Online::IsBusy, 1));
    EnterScene();
    Settle();
    EXPECT_EQ(successes, 2);
    EXPECT_TRUE(AuthenticationManager::IsLoggedIn());
}

TEST_F(Account, WithoutTheServiceEveryCallerHearsOfItOnce) {
    service.reset();
    int failures = 0;
    Manager().Login([&](bool isSuccess) { failures += !isSuccess; });
    Manager().ExecuteWithLogin([] { ADD_FAILURE(); });
    AuthenticationManager::GetLeaderboardTopEntries(Scenario(), 5,
                                                    [&](const auto& rows) { failures += !rows; });
    Xp().EarnXp(30);
    Settle();
    // One failure comes from the login and one from the leaderboard, which answers with no rows.
    // The work given to ExecuteWithLogin must not run, and the 30 earned stays on the device.
    EXPECT_EQ(failures, 2);
    EXPECT_FALSE(AuthenticationManager::IsLoggedIn());
    EXPECT_EQ(Xp().DevicePlayerXp(), 30);
}

TEST_F(Account, ANameChosenWhileTheServiceIsDownReachesTheAccountAtTheNextLogin) {
    ASSERT_EQ(AuthenticateAsAnotherCopy("Ann"), "Ann");
    RenameWhileTheServiceIsDown("Bea Lee");
    LogInOnceTheServiceIsBack();
    EXPECT_EQ(AuthenticationManager::DisplayName(), "Bea Lee");
    // Reads the name back from the service and not from the device: Cal is ignored because the
    // account already has a name.
    EXPECT_EQ(AuthenticateAsAnotherCopy("Cal"), "Bea Lee");
    EXPECT_EQ(Storage::Plain().GetInt("DisplayNameUnsent"), 0);
}

TEST_F(Account, ANameThatReachedTheAccountUnheardIsNotSentAgain) {
    ASSERT_EQ(AuthenticateAsAnotherCopy("Ann Lee"), "Ann Lee");
    // The account already has this name while the device has yet to hear so, as when an answer is
    // lost on the way.
    RenameWhileTheServiceIsDown("Ann Lee");
    LogInOnceTheServiceIsBack();
    EXPECT_EQ(AuthenticationManager::DisplayName(), "Ann Lee");
    EXPECT_EQ(Storage::Plain().GetInt("DisplayNameUnsent"), 0);
}

TEST_F(Account, NamesAreGeneratedAndChecked) {
    for (int draw = 0; draw < 2000; ++draw) {
        const std::string name = UsernameGenerator::GenerateUsername();
        ASSERT_FALSE(AuthenticationManager::GetDisplayNameErrors(name)) << name;
    }
    const std::string generated = AuthenticationManager::DisplayName();
    // Too short once trimmed, one character over the limit of 20, and empty: none may replace the
    // stored name.
    for (const std::string& invalid : {std::string("  ab  "), std::string(21, 'x'), {}}) {
        AuthenticationManager::SetDisplayName(invalid);
    }
    EXPECT_EQ(Storage::Plain().GetString("DisplayName"), generated);
    EXPECT_EQ(AuthenticationManager::GetDisplayNameErrors("    "), "Name can't be empty");
    // Twenty characters but 21 bytes in UTF-8, so the length has to be counted in characters.
    EXPECT_FALSE(AuthenticationManager::GetDisplayNameErrors(std::string(19, 'x') + "ü"));
}

TEST_F(Account, OnlyTheFirstActivatorOfARunCounts) {
    const std::string scene = R"({"children": {
        "Backend": {"GameBackendActivator": {}, "children": {"Client": {"active": false}}},
        "Probe": {"ProbeActivator": {}, "children": {"Host": {"active": false, "ProbeHost": {}}}}}})";
    LoadScene(scene);
    LoadScene(scene);
    EXPECT_TRUE(Scenes::FindObject("Client"));
    // The second load leaves one of these but two of the ProbeActivators. The extra ProbeActivator
    // stays, yet only one host is found.
    EXPECT_EQ(FindAllInScenes<GameBackendActivator>().size(), 1u);
    EXPECT_EQ(FindAllInScenes<ProbeActivator>().size(), 2u);
    EXPECT_EQ(FindAllInScenes<Corvid::Probe::ProbeHost>().size(), 1u);
}

// The user id is the rank as text, so player 3 is the one at rank 3. The score is taken as Json so
// that a test can pass one of the wrong type.
LeaderboardRow Row(std::optional<int> rank, const Json& earned) {
    return {.rank = rank,
            .userId = std::to_string(rank.value_or(0)),
            .data = Json::Object({{"XpEarned", earned}, {"XpTotal", 1}})};
}

TEST(Leaderboards, TrimToThePlayersNeighbours) {
    // Number of players, own id, expected ranks. The result is the player with a neighbour on
    // either side, fewer at the ends; an id that is not listed gives the first three, or as many
    // as there are.
    const std::tuple<int, const char*, std::vector<int>> cases[] = {
        {5, "1", {1, 2}},    {5, "3", {2, 3, 4}}, {3, "3", {2, 3}},
        {5, "9", {1, 2, 3}}, {2, "9", {1, 2}},    {0, "9", {}}};
    for (const auto& [count, me, expected] : cases) {
        LeaderboardReply reply;
        for (int rank = 1; rank <= count; ++rank) {
            // A score sent as text is accepted if it reads as a whole number.
            reply.rows.push_back(Row(rank, "12"));
        }
        const LeaderboardEntries entries = Leaderboards::ReadEntries(reply, me).value();
        std::vector<int> ranks;
        for (const auto& entry : Leaderboards::TrimAroundMe(entries)) {
            ranks.push_back(entry->Rank);
        }
        EXPECT_EQ(ranks, expected);
    }
}

TEST(Leaderboards, AMalformedRowGivesNone) {
    // In turn: no rank, text that is no number, a fraction, 2 to the power of 40, which does not
    // fit a 32-bit int, and no data. One such row spoils the reply, even next to a good one.
    for (const LeaderboardRow& row : {Row(std::nullopt, 1), Row(1, "many"), Row(1, 1.5),
                                      Row(1, 1LL << 40), LeaderboardRow{.rank = 1}}) {
        LeaderboardReply reply;
        reply.rows = {Row(1, 5), row};
        EXPECT_FALSE(Leaderboards::ReadEntries(reply, "1"));
    }
}

} // namespace
} // namespace Zelkova
