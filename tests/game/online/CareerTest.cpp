/*
 * Runs the game as a child process, driven by written scripts, and checks what a player has after
 * several runs. The scripts end up in Play, which starts the play-tester in a shared temporary
 * folder and judges the run by its exit code and output. A player's data folder lasts for the
 * whole test, so later runs find what earlier ones saved. XP read from the logs adds up in
 * earnedXp, while service and isOffline, once set, hold for the runs that follow.
 */
#include "engine/core/Files.h"
#include "game/scenario/XpManager.h"
#include "support/LoopbackSocket.h"
#include "support/ServerProcess.h"
#include "support/TempFolder.h"

#include <gmock/gmock.h>

namespace {

using Options = std::vector<std::string>;
using testing::HasSubstr;

constexpr std::string_view WinToTheLeaderboard = R"(
    wait 1
    autoplay 900
    expect-text VICTORY 12
    wait 8
    click CONTINUE
)";

constexpr std::string_view QuitForHome = R"(
    click Quit
    expect-scene Base 10
    wait 1
)";

constexpr std::string_view OpenTheLeaderboard = R"(
    click "First Contact"
    click Leaderboard
    look-at Menu
    expect-text "First Contact Leaders" 60
)";

constexpr std::string_view VisitEveryScreen = R"(
    click Profile
    expect-text "Logging in..." 1
    expect-text "next at 100" 1
    click "Change name"
    click Back
    click Back
    click Tutorial
    click Back
    click Feedback
    click Back
    click Multiplayer
    click Back
    click "Custom Scenarios"
    click Back
    click "First Contact"
    click Leaderboard
    wait 1
    click Back
    click Play
    expect-scene FirstContact 10
)";

/// A player's progress over several runs of the real programs.
class Career : public testing::Test {
protected:
    /// Every line of the script has to hold. Each player keeps a data folder from run to run.
    void Play(const std::string& player, std::string_view script, const Options& options = {}) {
        const std::filesystem::path file = folder / "script.play";
        engine::Files::Write(file, script);
        Options command{"zelkova-playtest", file, "--data-dir", folder / player};
        command.insert(command.end(), options.begin(), options.end());
        command.insert(command.end(), service.begin(), service.end());

        support::ChildProcess game(command, folder / "game.log");
        const int exitCode = game.Wait();
        if (isOffline && exitCode != 0) {
            // The play-tester says this only once it has reached the script's end.
            EXPECT_THAT(game.Output(), HasSubstr("script.play: an error was logged"));
        } else {
            EXPECT_EQ(exitCode, 0) << game.Output();
        }

        constexpr std::string_view Lead = "Persisted earned xp ";
        const std::string log = game.Output();
        // Adds the figure from the first such line of the run; a run without one leaves the sum
        // alone. stoi stops at the first character after the digits.
        if (const std::size_t at = log.find(Lead); at != log.npos) {
            earnedXp += std::stoi(log.substr(at + Lead.size()));
        }
    }

    void WinABattle(const std::string& player, std::string_view afterwards) {
        Play(player, fmt::format("{}{}", WinToTheLeaderboard, afterwards),
             {"--scene", "FirstContact"});
    }

    /// Wins, and then adds a word to the name that the player was given.
    void WinAndSign(const std::string& player, char initial) {
        // The battle's script goes on here, and the score has to be posted before the game is left
        // for home. The erasures make room for the three characters typed: an initial of 'x' ends
        // the name in " X7".
        WinABattle(player, fmt::format(R"(
            expect-log "Score Posted Successfully" 60
            {}
            click Profile
            click "Change name"
            click Erase
            click Erase
            click Erase
            click Space
            click {}
            click 7
            click Save
            expect-log "Persisted display name change" 60)",
                                       QuitForHome, initial));
    }

    void TourOffline(const std::string& url) {
        // Set before Play, which reads both. They stay set, so a battle played after the tour is
        // offline too.
        service = {"--service", url};
        isOffline = true;
        // Only in real time does the game run on while a request waits.
        Play("ann", VisitEveryScreen, {"--realtime"});
    }

    const support::TempFolder folder;
    Options service;
    bool isOffline = false;
    int earnedXp = 0;
};

TEST_F(Career, SurvivesARestartAndItsXpTheLossOfThePreferences) {
    WinABattle("ann", R"(expect-log "Persisted earned xp" 60)");
    WinAndSign("ann", 'x');
    const int level = Zelkova::XpManager::GetLevelForXp(earnedXp);
    // At level 1 the profile's level line could also match a player who has earned nothing.
    ASSERT_GT(level, 1);
    const std::string standing = fmt::format(R"(
        click Profile
        wait 1
        expect-text "{} XP" 60
        expect-text "Level {}" 0
    )",
                                             engine::Text::Grouped(earnedXp), level);
    Play("ann", standing + R"(
        expect-text " X7" 60
        expect-text "Service Medal" 0)");

    // remove returns false for a file that was not there, so this also shows that the earlier runs
    // wrote the three. Afterwards the same XP and level must still show, with the medals gone.
    for (const char* store : {"preferences.json", "progress.dat", "progress.key"}) {
        ASSERT_TRUE(std::filesystem::remove(folder / "ann" / store)) << store;
    }
    Play("ann", standing + R"(expect-text "No decorations yet" 0)");
}

TEST_F(Career, TwoPlayersSeeEachOthersRanksOverHttps) {
    const support::ServerProcess server(folder / "server");
    service = {"--service", server.url, "--ca", server.caFile};
    WinAndSign("ann", 'a');
    WinAndSign("bob", 'b');
    for (const char* player : {"ann", "bob"}) {
        Play(player,
             fmt::format("{}expect-text \" A7\" 1\nexpect-text \" B7\" 0", OpenTheLeaderboard));
    }
}

TEST_F(Career, GoesOnWithTheServerDown) {
    // The temporary server is destroyed at the end of this statement, so the copied address
    // belongs to a server that is gone.
    const std::string deadUrl = support::StalledServer().Url();
    TourOffline(deadUrl);
    WinABattle("ann", fmt::format("{}click Profile\nexpect-text \"Service Medal\" 1", QuitForHome));
}

TEST_F(Career, GoesOnWithTheServerHanging) {
    // Alive for the whole tour, so requests meet a server that is there but gives no answer.
    const support::StalledServer server;
    TourOffline(server.Url());
}

} // namespace
