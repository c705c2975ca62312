/*
 * Plays matches between real processes on one machine: a server with its relay, and clients that
 * follow scripts of clicks and expectations. The fixture starts the relay, `Join` starts a client,
 * and `Wait` gives its exit code. Two clients must report matching results after full matches, and
 * a survivor must report a win when the other side or the relay is killed. What the tests know of
 * a match comes from the clients' output.
 */
#include "engine/core/Files.h"
#include "support/ChildProcess.h"
#include "support/TempFolder.h"
#include "support/UdpProxy.h"
#include "support/WaitUntil.h"

#include <fmt/format.h>
#include <gmock/gmock.h>

#include <regex>

namespace {

using namespace std::chrono_literals;
using support::ChildProcess;
using testing::HasSubstr;

// This and the script parts below begin and end with a line break, so they can be joined as they
// are, even behind a bare "wait 8".
constexpr std::string_view ArmyPlatoon = R"(
    click Multiplayer
    click "US Army"
    click "M4 Sherman 76 > +"
    click "M4 Sherman > +"
    click "M8 Greyhound > +"
    click "Rifle Squad > +"
    click Continue
    click "M4 Sherman 76 > Mount up"
)";

constexpr std::string_view WehrmachtPlatoon = R"(
    click Multiplayer
    click Wehrmacht
    click "Panzer IV > +"
    click "Panzer IV > +"
    click "Grenadier Squad > +"
    click Continue
    click "Mount up"
)";

constexpr std::string_view Charge = R"(
    expect-text "Your opponent is" 120
    key Tab tap
    click ATTACK
)";

constexpr std::string_view GoHome = R"(
    click CONTINUE
    expect-scene Base 10
    wait 1
)";

/// From the board and back to it. `headline` is a part of the report's.
std::string Match(std::string_view platoon, std::string_view headline) {
    return fmt::format("{}{}autoplay 600\nexpect-text {} 5\nwait 3{}", platoon, Charge, headline,
                       GoHome);
}

struct Result {
    bool hasWon = false;
    std::string lost;
    std::string destroyed;
};

std::vector<Result> ResultsIn(const std::string& log) {
    // A dot does not match a line break, so a result comes from a single line. "Autoplay: won;
    // lost 2, destroyed 5" gives true, "2" and "5".
    const std::regex line(R"(Autoplay: (won|lost);.* lost (\S+), destroyed (\S+))");
    std::vector<Result> results;
    for (std::sregex_iterator it(log.begin(), log.end(), line); it != std::sregex_iterator();
         ++it) {
        fmt::print("{}\n", it->str());
        results.push_back({it->str(1) == "won", it->str(2), it->str(3)});
    }
    return results;
}

class Duel : public testing::Test {
protected:
    // Script, data folder and log go by the player's name, so names must differ within a test.
    // Seeds count up from 1 in the order of joining.
    ChildProcess Join(const std::string& name, std::uint16_t port, const std::string& script) {
        const std::filesystem::path file = folder / (name + ".play");
        engine::Files::Write(file, script);
        return {{"zelkova-playtest", "--realtime", "--seed", std::to_string(++_players), "--relay",
                 fmt::format("127.0.0.1:{}", port), "--data-dir", folder / name, file},
                folder / (name + ".log")};
    }

    [[nodiscard]] static bool AwaitBattle(const ChildProcess& player) {
        return support::WaitUntil(
            [&] {
                // Paces the polling, as the whole output is searched at each look.
                std::this_thread::sleep_for(100ms);
                return player.Output().find("TransitionToScene") != std::string::npos;
            },
            120s);
    }

    void PlayTwoMatches(std::uint16_t port) {
        const std::string army = Match(ArmyPlatoon, "defeated");
        const std::string wehrmacht = Match(WehrmachtPlatoon, "defeated");
        // In the second match both are on the same side.
        ChildProcess ann = Join("ann", port, army + army);
        ChildProcess bob = Join("bob", port, wehrmacht + army);
        EXPECT_EQ(ann.Wait(), 0) << ann.Output();
        EXPECT_EQ(bob.Wait(), 0) << bob.Output();

        const std::vector<Result> anns = ResultsIn(ann.Output());
        const std::vector<Result> bobs = ResultsIn(bob.Output());
        // Ends the comparison if a match is missing, as the loop below indexes both lists.
        ASSERT_EQ(anns.size(), 2u);
        ASSERT_EQ(bobs.size(), 2u);
        for (const std::size_t match : {0, 1}) {
            // Just one side may win, and what one lost the other must have destroyed.
            EXPECT_NE(anns[match].hasWon, bobs[match].hasWon) << match;
            EXPECT_EQ(anns[match].lost, bobs[match].destroyed) << match;
            EXPECT_EQ(anns[match].destroyed, bobs[match].lost) << match;
        }
    }

    /// Ann opens the room, and so is the master. `strike` comes when both are well under way.
    void Interrupt(const std::function<void(ChildProcess& master, ChildProcess& other)>& strike) {
        ChildProcess ann = Join("ann", relayPort, Match(ArmyPlatoon, "disconnected"));
        // The late start lets Ann's room exist before Bob looks for one. Either may turn out to be
        // the survivor, so both scripts expect the report of a disconnection.
        ChildProcess bob = Join("bob", relayPort, "wait 8" + Match(ArmyPlatoon, "disconnected"));
        ASSERT_TRUE(AwaitBattle(ann) && AwaitBattle(bob)) << ann.Output() << bob.Output();
        std::this_thread::sleep_for(25s);
        strike(ann, bob);
    }

    static void ExpectReport(ChildProcess& survivor) {
        EXPECT_EQ(survivor.Wait(), 0) << survivor.Output();
        EXPECT_THAT(survivor.Output(), HasSubstr("Autoplay: won"));
    }

    void SetUp() override {
        // Without this wait a client could call before the relay listens.
        ASSERT_TRUE(support::WaitUntil([&] { return relay.Output().find("Serving") != npos; }));
    }

    static constexpr std::size_t npos = std::string::npos;
    const support::TempFolder folder;
    // Folder and port are declared before the relay, which needs both when it is built. The
    // temporary socket is gone by then, which frees its port number for the relay.
    const std::uint16_t relayPort = support::UdpSocket().Port();
    ChildProcess relay{{"zelkova-server", "--data-dir", folder / "server", "--bind", "127.0.0.1",
                        "--port", "0", "--relay-port", std::to_string(relayPort)},
                       folder / "server.log"};

private:
    int _players = 0;
};

TEST_F(Duel, TwoMatchesEndAlikeOnBothSides) {
    PlayTwoMatches(relayPort);
}

TEST_F(Duel, TwoMatchesEndAlikeOverABadLine) {
    // Both clients connect through the proxy, so the delay and the loss of one packet in twenty
    // affect them both.
    const support::UdpProxy line(relayPort, {.delay = 150ms, .jitter = 30ms, .loss = 0.05});
    PlayTwoMatches(line.Port());
}

TEST_F(Duel, TheMasterIsKilled) {
    Interrupt([](ChildProcess& master, ChildProcess& other) {
        master.Kill();
        ExpectReport(other);
    });
}

TEST_F(Duel, TheOtherIsKilled) {
    Interrupt([](ChildProcess& master, ChildProcess& other) {
        other.Kill();
        ExpectReport(master);
    });
}

TEST_F(Duel, TheRelayIsKilled) {
    Interrupt([&](ChildProcess& master, ChildProcess& other) {
        // Cut off from each other, both sides must claim the win.
        relay.Kill();
        ExpectReport(master);
        ExpectReport(other);
    });
}

TEST_F(Duel, AThirdPlayerGetsARoomOfHisOwn) {
    Interrupt([&](ChildProcess&, ChildProcess&) {
        // The first two are left in their match. The third stops short of a battle: some time
        // after its room is made it must still be alone there.
        const std::string script = std::string(ArmyPlatoon) + R"(
            expect-text "Created game" 20
            wait 3
            expect-text "Waiting for another player" 0
        )";
        ChildProcess third = Join("cid", relayPort, script);
        EXPECT_EQ(third.Wait(), 0) << third.Output();
    });
}

} // namespace
