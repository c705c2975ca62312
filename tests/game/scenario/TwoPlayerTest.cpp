/*
 * Plays a two-player match over a relay on the loopback address, with the game at one end and
 * Opponent, a bare relay client, at the other. Begin connects the two in an order that settles
 * which is the master, then loads a small scene; Await steps the world and pumps the opponent in
 * turn until a condition holds. The tests read what the opponent received, or send the game what a
 * master would. NoisyMatch goes past the socket and hands random events straight to the game's
 * listener.
 */
#include "engine/scene/content/Assets.h"
#include "engine/services/Online.h"
#include "game/net/NetworkManager.h"
#include "game/net/platoon/MultiplayerPreferences.h"
#include "game/net/sync/DeadReckonSender.h"
#include "game/net/sync/DeadReckoner.h"
#include "game/net/sync/NetworkEntity.h"
#include "game/online/AuthenticationManager.h"
#include "game/scenario/VictoryFlag.h"
#include "game/scenario/XpManager.h"
#include "game/scenario/spawning/TeamSpawner.h"
#include "server/LocalServers.h"
#include "support/BattleTest.h"
#include "support/LoopbackSocket.h"
#include "support/WaitUntil.h"

#include <random>

namespace Zelkova {
namespace {

using namespace engine;

/// The other player, as a bare client of the relay.
struct Opponent : RelayListener {
    explicit Opponent(const RelayAddress& address) : client(address) {}

    // Creating a room comes only after a failed join, so this client makes the room when it is
    // first in and shares the game's when it is second.
    void OnConnectedToMaster() override { client.JoinRandomRoom(); }
    void OnRelayRandomJoinFailed() override { client.CreateRoom(); }
    void HandleRelayEvent(std::uint8_t code, std::span<const std::uint8_t> content,
                          std::uint32_t) override {
        // A later event replaces an earlier one with the same code. An event without content still
        // leaves a key, which is enough for contains().
        received[code].assign(content.begin(), content.end());
    }

    void Send(NetworkMessage& message) {
        client.RaiseEvent(message.MessageId(), message.Serialize(), Delivery::Reliable);
    }

    RelayClient client;
    std::map<std::uint8_t, std::vector<std::uint8_t>> received;
};

class TwoPlayerMatch : public support::BattleTest {
protected:
    /// The player has side 0 and a Sherman; the master client has a squad and another tank too.
    void Begin(bool asMaster) {
        Online::Open({.relay = address, .dataFolder = folder.Path()});
        // Whoever is first in the room is its master. The game must therefore be counted in before
        // the opponent connects, or, in the other role, wait until the opponent is.
        if (asMaster) {
            NetworkManager::Instance().Connect();
            ASSERT_TRUE(Await([] { return Online::Relay().PlayerCount() == 1; }));
        }
        opponent.client.Connect("v1.1");
        ASSERT_TRUE(Await([&] { return opponent.client.PlayerCount() > 0; }));
        if (!asMaster) NetworkManager::Instance().Connect();
        ASSERT_TRUE(Await([] { return Online::Relay().PlayerCount() == 2; }));

        const auto tank = Assets::Load<PlatoonUnit>("data/units/Sherman75.json");
        const auto squad = Assets::Load<PlatoonUnit>("data/units/USRifle.json");
        const auto platoon = MultiplayerPreferences::CreatePlatoon(100);
        platoon->AddUnit(tank);
        platoon->Embark(tank);
        // This list becomes entities 1 to 7: a tank, a squad of five and a tank. The other
        // client's single tank is entity 8.
        TeamSpawner::SetMasterClientUnits({tank, squad, tank});
        TeamSpawner::SetSlaveClientUnits({tank});
        TeamSpawner::SetSpawnLocationRandomizer(0.51f);
        ScenarioState::SetGameMode(GameMode::Multiplayer);
        LoadScene(R"({"extends": "templates/Battle.json", "children": {
            "Match": {"extends": "templates/match/TwoPlayer.json"},
            "Terrain": {"layer": 8, "Terrain": {}, "TerrainCollider": {}, "NavigationSurface": {}},
            "Wall": {"layer": 11, "position": [0, 0, 100], "BoxCollider": {"size": [600, 60, 2]}},
            "Flag": {"extends": "templates/match/VictoryLocation.json"},
            "Teams": {"TeamSpawner": {}, "children": {
                "South": {"position": [0, 0, -300], "UnitGroup": {"_groupOrder": "HoldPosition"}},
                "North": {"position": [0, 0, 300], "UnitGroup": {"_groupOrder": "HoldPosition"}}}}}})");
        Step(3);
    }

    /// Lets real time pass, and hardly any game time.
    bool Await(const std::function<bool()>& condition) {
        return support::WaitUntil([&] {
            // Both ends need their turns, the game through the world's step and the opponent
            // through its pump, or a reply would never be read.
            world.Step(0.0001);
            opponent.client.Pump(opponent);
            return condition();
        });
    }

    static const SceneObject& Entity(int id) {
        const auto all = FindAllInScenes<NetworkEntity>();
        return (*std::ranges::find(all, id, &NetworkEntity::NetworkId))->Object();
    }

    static void ExpectPlatoons(int playerId) {
        ASSERT_EQ(FindAllInScenes<NetworkEntity>().size(), 8u);
        // The squad's four followers are numbered before its first soldier.
        const std::array<float, 8> x{0, 18, 21, 24, 27, 15, 30, 0};
        // Ids start at 1, hence x[id - 1]. Platoon units stand 15 apart and soldiers 3: the
        // squad's first man is at 15, his followers at 18 to 27, and the second tank at 30.
        for (int id = 1; id <= 8; ++id) {
            const SceneObject& unit = Entity(id);
            // True when unit and player are on the same side of the split between 7 and 8: ids 1
            // to 7 for player 1, and id 8 alone for player 8.
            const bool isOwn = (id == 8) == (playerId == 8);
            EXPECT_LT(Distance(unit.Position(), {x[id - 1], 0, id == 8 ? -300 : 300}), 1.0f) << id;
            EXPECT_EQ(unit.Find<Unit>()->IsDevicePlayer(), id == playerId) << id;
            // Sides are relative to this device, so its own platoon is 0 whether or not it is the
            // master.
            EXPECT_EQ(unit.Find<Unit>()->ForceIndex(), isOwn ? 0 : 1) << id;
            EXPECT_EQ(unit.Find<Unit>()->IsOwnedByLocalClient(), isOwn) << id;
            EXPECT_EQ(unit.Find<DeadReckonSender>() != nullptr, isOwn) << id;
            EXPECT_EQ(unit.Find<DeadReckoner>() != nullptr, !isOwn) << id;
        }
    }

    // The order of these members matters: address and relay are built from port, and opponent from
    // address. They are destroyed in reverse, so opponent goes before the relay.
    const std::uint16_t port = support::UdpSocket().Port();
    const RelayAddress address = *RelayAddress::Parse(fmt::format("127.0.0.1:{}", port));
    const server::LocalRelay relay{port};
    Opponent opponent{address};
};

TEST_F(TwoPlayerMatch, TheMasterDecidesAndTellsTheOther) {
    // A fatal failure inside Begin returns from Begin alone; the wrapper is what ends the test.
    ASSERT_NO_FATAL_FAILURE(Begin(true));
    ExpectPlatoons(1);
    EXPECT_EQ(opponent.client.OtherPlayer()->nickname, AuthenticationManager::DisplayName());

    PlaceDummy("USRifle", {5, 0});
    ASSERT_TRUE(PlayUntil([] { return Match().HasEnded(); }, 31));
    EXPECT_EQ(Services::Find<XpManager>()->DevicePlayerXp(), 20) << "no time bonus";

    const auto verdict = ScenarioEndNetworkMessage().MessageId();
    ASSERT_TRUE(Await([&] { return opponent.received.contains(verdict); }));
    EXPECT_EQ(opponent.received[verdict], std::vector<std::uint8_t>{1});
    EXPECT_TRUE(opponent.received.contains(VictoryLocationAlarmNetworkMessage().MessageId()));
    EXPECT_FALSE(log.Contains("earned xp"));
}

TEST_F(TwoPlayerMatch, TheOtherPlayersNameIsShownOnlyWhenTheServiceWouldTakeIt) {
    // It reaches the waiting master by one way and the joining player by another.
    opponent.client.SetNickname("\u202eAnn Smith");
    // The nickname has to be set before this call, which is where the opponent connects.
    ASSERT_NO_FATAL_FAILURE(Begin(true));
    EXPECT_EQ(NetworkManager::Instance().OpponentNickname(), "Anonymous");
    opponent.client.Disconnect();
    // In turn a Cyrillic letter that looks like a Latin A, blank Braille cells, an encoded
    // surrogate, which is not valid UTF-8, and an accented name that is accepted.
    for (const char* name :
         {"\u0410dmin", "\u2800\u2800\u2800", "Ann\xed\xa0\x80", "Zoë Ångström"}) {
        // The player leaves first, so that the new client is alone in its room and he comes in as
        // the second.
        NetworkManager::Instance().Disconnect();
        Opponent other(address);
        other.client.SetNickname(name);
        other.client.Connect("v1.1");
        ASSERT_TRUE(Await([&] {
            // Await pumps the fixture's opponent but not this client.
            other.client.Pump(other);
            return other.client.PlayerCount() == 1;
        }));
        NetworkManager::Instance().Connect();
        ASSERT_TRUE(Await([&] {
            other.client.Pump(other);
            return Online::Relay().PlayerCount() == 2;
        }));
        // The view compares the text; two plain pointers would compare addresses.
        EXPECT_EQ(NetworkManager::Instance().OpponentNickname(),
                  std::string_view(name) == "Zoë Ångström" ? name : "Anonymous")
            << name;
    }
}

TEST_F(TwoPlayerMatch, TheOtherClientOnlyFollows) {
    ASSERT_NO_FATAL_FAILURE(Begin(false));
    ExpectPlatoons(8);

    const VictoryFlag& flag = *FindInScenes<VictoryFlag>();
    PlaceDummy("USRifle", {5, 0});
    // The opponent speaks as the master here. A possession of 1 makes side 1, the enemy as this
    // device sees it, the holder.
    VictoryLocationStatusNetworkMessage status;
    status.Posession = 1.0f;
    opponent.Send(status);
    ASSERT_TRUE(Await([&] { return flag.Holder() == 1; }));
    Play(11);
    EXPECT_EQ(flag.Holder(), 1);
    EXPECT_FALSE(Match().HasEnded());

    ScenarioEndNetworkMessage verdict;
    verdict.MasterClientWon = true;
    opponent.Send(verdict);
    // Sent twice, the verdict must count once. The disconnect that follows would by itself bring a
    // win, as AClientLeftAloneWins shows, so zero wins at the end mean that the verdict stands.
    opponent.Send(verdict);
    opponent.client.Disconnect();
    ASSERT_TRUE(Await([] { return Online::Relay().PlayerCount() == 1; }));
    Play(11);
    EXPECT_EQ(Match().NumScenariosLost(), 1);
    EXPECT_EQ(Match().NumScenariosWon(), 0);
}

TEST_F(TwoPlayerMatch, AClientLeftAloneWins) {
    ASSERT_NO_FATAL_FAILURE(Begin(false));
    opponent.client.Disconnect();
    ASSERT_TRUE(Await([] { return Online::Relay().PlayerCount() == 1; }));
    EXPECT_TRUE(PlayUntil([] { return Match().HasDevicePlayerWon(); }, 11));
}

class NoisyMatch : public TwoPlayerMatch, public testing::WithParamInterface<bool> {};

TEST_P(NoisyMatch, OutlivesRandomEvents) {
    ASSERT_NO_FATAL_FAILURE(Begin(GetParam()));
    RelayListener& client = NetworkManager::Instance();
    const auto verdict = ScenarioEndNetworkMessage().MessageId();
    // The fixed seed gives the same events in every run.
    std::mt19937 random(1);
    for (int frame = 0; frame < 1500; ++frame) {
        for (int event = 0; event < 10; ++event) {
            // Small numbers are the ids of real units, and 255 in a row makes a float no number.
            std::vector<std::uint8_t> content(random() % 48);
            for (std::uint8_t& byte : content) {
                // A byte is below 10, anything at all, or 255, with about equal odds. The braces
                // also fix the order of the two draws.
                const std::array<std::uint_fast32_t, 3> choices{random() % 10, random(), 255};
                byte = static_cast<std::uint8_t>(choices[random() % choices.size()]);
            }
            const auto code = static_cast<std::uint8_t>(random() % 24);
            // A verdict may end the match, so verdicts are held back through frame 1000 and let in
            // for the last 499 frames.
            if (code != verdict || frame > 1000) client.HandleRelayEvent(code, content, 0);
        }
        Step();
    }
    // Without this the test would also pass if every event were dropped.
    EXPECT_GT(Match().GetNumberOfEnemyCasualties(TargetClassification::Tank), 0) << "none got in";
    for (const Unit* const unit : FindAllInScenes<Unit>()) {
        // A length is not finite as soon as one coordinate is not, so one check covers all three.
        EXPECT_TRUE(std::isfinite(Length(unit->Object().Position())));
    }
}

INSTANTIATE_TEST_SUITE_P(AsMasterOrNot, NoisyMatch, testing::Bool());

} // namespace
} // namespace Zelkova
