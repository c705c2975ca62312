/*
 * Pins down the bytes that two copies of the game exchange and what becomes of bytes that arrive.
 * The layout tests fill a message, compare its bytes with a hex string and read them back, so a
 * changed field order, width or range shows up as a differing string. Others hand raw events to
 * the network manager and look at which handlers ran and what was logged. The platoon is tested
 * here too, as its unit ids make up the lobby messages.
 */
#include "engine/core/Crypto.h"
#include "engine/core/Text.h"
#include "game/net/NetworkManager.h"
#include "game/net/platoon/MultiplayerPreferences.h"
#include "game/net/platoon/MultiplayerUnitRepository.h"
#include "game/net/wire/PeerLog.h"
#include "support/GameTest.h"

namespace Zelkova {
namespace {

using namespace engine;
using Bytes = std::vector<std::uint8_t>;

std::string Hex(const Bytes& bytes) {
    return Crypto::Hex(std::string(bytes.begin(), bytes.end()));
}

class WireTest : public support::GameTest {
protected:
    WireTest() {
        // The costs and the template matter below: the tank costs 40 and can be embarked, as it
        // has a player template, while the squad costs 10 and has none.
        const auto& catalogue = *Spawn(R"({"MultiplayerUnitRepository": {"_units": [
            {"_uniqueId": 1, "_cost": 40, "_devicePlayerUnitTemplate": {}},
            {"_uniqueId": 7, "_cost": 10}]}})")
                                     .Find<MultiplayerUnitRepository>();
        tank = catalogue.Get(1);
        squad = catalogue.Get(7);
    }

    /// Checks the bytes, that they read back to the same message, and that fewer are refused.
    template <class Message, class Fill>
    void ExpectWire(int id, const std::string& spacedHex, Fill fill) {
        SCOPED_TRACE(id);
        Message message;
        fill(message);
        Bytes bytes = message.Serialize();
        EXPECT_EQ(message.MessageId(), id);
        // Ids 2 and 3 are the dead reckoning messages, the two sent without a guarantee.
        EXPECT_EQ(message.IsGuaranteed(), id != 2 && id != 3);
        EXPECT_EQ(Hex(bytes), Text::Replace(spacedHex, " ", ""));

        NetworkMessage* const received = NetworkMessage::Deserialize(message.MessageId(), bytes);
        // Reading fills the registry's instance of the type and returns it, so the content lasts
        // only until the next message of that type is read.
        ASSERT_EQ(received, &NetworkMessageRegistry::GetNetworkMessage<Message>());
        EXPECT_EQ(Hex(received->Serialize()), Hex(bytes));
        // A message without a body has no shorter form to refuse.
        if (bytes.empty()) return;
        bytes.pop_back();
        EXPECT_FALSE(NetworkMessage::Deserialize(message.MessageId(), bytes));
    }

    PlatoonUnitPtr tank;
    PlatoonUnitPtr squad;
};

TEST_F(WireTest, LossyNumbersAreCutToSixteenBitsAndClamped) {
    // The code is (value + range) / (2 * range) * 65535, cut to a whole number. For 123.456 in a
    // range of 1000 that is 0.561728 * 65535 = 36812.8, so 36812. Values out of range stop at 0 or
    // 65535, and a NaN is coded like zero.
    const std::tuple<float, float, int> cases[] = {
        {0, 1000, 32767},    {123.456f, 1000, 36812}, {1000, 1000, 65535},
        {2000, 1000, 65535}, {-1500, 1000, 0},        {359.9f, 360, 65525},
        {-179, 360, 16474},  {Infinity, 1, 65535},    {std::nanf(""), 1, 32767}};
    for (const auto& [value, range, coded] : cases) {
        Bytes bytes;
        WireWriter(bytes).WriteLossySingle(value, range);
        EXPECT_EQ(bytes[0] | bytes[1] << 8, coded) << value;
    }
    // The low byte comes first. 0x7fff, the code for zero, reads back slightly below it because
    // 65536 codes have no exact middle. 0x8fcc is 36812, so 123.456 returns as about 123.43.
    EXPECT_EQ(WireReader(Bytes{0xff, 0x7f}).ReadLossySingle(1000), -0.0152587890625f);
    EXPECT_FLOAT_EQ(WireReader(Bytes{0xcc, 0x8f}).ReadLossySingle(1000), 123.43025f);
}

TEST_F(WireTest, LobbyMessagesMatchTheirLayouts) {
    const auto platoon = std::make_shared<Platoon>(100);
    for (const auto& unit : {tank, squad, tank, tank}) {
        platoon->AddUnit(unit);
    }
    // The first three units cost 90 of the 100 points, so the last tank is turned away. That
    // leaves ids 1, 1 and 7, tanks ahead of the squad, and seventeen empty slots.
    const std::string units = "010107" + std::string(34, '0');
    MultiplayerPreferences::SetForceIndex(1);
    ExpectWire<PlatoonCompositionNetworkMessage>(0, "01" + units,
                                                 [&](auto& m) { m.Platoon = platoon; });
    // Only the low byte of the scenario id is written, so 256 + 5 becomes 05. Then come 0.5 as a
    // full float, the empty platoon as twenty zero bytes, and the filled one.
    ExpectWire<InitializeScenarioNetworkMessage>(1, "05 0000003f" + std::string(40, '0') + units,
                                                 [&](auto& m) {
                                                     m.Build(Platoon(), *platoon);
                                                     m.ScenarioUniqueId = 256 + 5;
                                                     m.SpawnLocationRandomizer = 0.5f;
                                                 });
}

TEST_F(WireTest, UnitMessagesMatchTheirLayouts) {
    // The values are chosen to reveal the ranges: 180 in a range of 360 lies three quarters up and
    // is coded 0xbfff, written ffbf. A velocity of 10 gives the same code, so its range is 20.
    const auto motion = [](auto& m) {
        m.EntityNetworkId = 9;
        m.Position = {0, 1000, -1000};
        m.Eulers = {360, 0, 180};
        m.Velocity = {-20, 10, 0};
        m.AngularVelocity = {-360, 360, 0};
    };
    const std::string motionBytes =
        "09 ff7f ffff 0000 ffff ff7f ffbf 0000 ffbf ff7f 0000 ffff ff7f";
    ExpectWire<HumanDeadReckonNetworkMessage>(2, motionBytes, motion);
    // Both turret values are 360 but differ in code: ffff is the top of a range of 360, ffbf three
    // quarters up a range of 720.
    ExpectWire<VehicleDeadReckonNetworkMessage>(3, motionBytes + "ffff ffbf", [&](auto& m) {
        motion(m);
        m.TurretAngle = m.TurretAngularVelocity = 360;
    });
    // The muzzle position goes out as three full floats, the direction as lossy numbers in a range
    // of 2, where 1 gives ffbf.
    ExpectWire<ShootNetworkMessage>(4, "00 03 02 0000803f 00000040 000080bf ff7f ffbf 0000 08",
                                    [](auto& m) {
                                        m.GunId = 3;
                                        m.MunitionType = MunitionType::Heat;
                                        m.MuzzlePosition = {1, 2, -1};
                                        m.Direction = {0, 1, -2};
                                        m.ProjectileId = 8;
                                    });
    ExpectWire<KilledNetworkMessage>(5, "c8", [](auto& m) { m.EntityNetworkId = 200; });
    // Unlike the muzzle, the impact point is lossy, in a range of 1000, and takes six bytes
    // instead of twelve.
    ExpectWire<ImpactNetworkMessage>(6, "00 03 04 ffff ff7f 0000 08", [](auto& m) {
        m.GunId = 3;
        m.ImpactType = ImpactType::PenetrateArmor;
        m.ImpactPosition = {1000, 0, -1000};
        m.ProjectileId = 8;
    });
    ExpectWire<VehicleComponentDamagedNetworkMessage>(7, "00 06 0000803f", [](auto& m) {
        m.ComponentNetworkId = 6;
        m.DamageAmount = 1;
    });
    ExpectWire<VehicleComponentRepairedNetworkMessage>(8, "00 06",
                                                       [](auto& m) { m.ComponentNetworkId = 6; });
    ExpectWire<IsAimingNetworkMessage>(9, "00 01", [](auto& m) { m.IsAiming = true; });
    ExpectWire<IsEquippedForCloseAssaultNetworkMessage>(
        10, "00 01", [](auto& m) { m.IsEquippedForCloseAssault = true; });
}

TEST_F(WireTest, MatchMessagesMatchTheirLayouts) {
    ExpectWire<VictoryLocationStatusNetworkMessage>(11, "0000803e",
                                                    [](auto& m) { m.Posession = 0.25f; });
    ExpectWire<DevicePlayerKilledNetworkMessage>(12, "", [](auto&) {});
    ExpectWire<ScenarioEndNetworkMessage>(13, "01", [](auto& m) { m.MasterClientWon = true; });
    ExpectWire<VictoryLocationAlarmNetworkMessage>(14, "01",
                                                   [](auto& m) { m.IsAlarmActive = true; });

    TestNetworkMessage test;
    test.LossySingle = test.LossySingleRange = test.LossyVectorRange = 4;
    test.LossyUnit = -1;
    // The first value is at the top of its range and the last at the bottom; the six between are
    // zero and give ff7f.
    EXPECT_EQ(Hex(test.Serialize()), "ffffff7fff7fff7fff7fff7fff7f0000");
}

// Records scenario ends in the order heard. A status message that gets through fails the test, as
// the one sent below carries a NaN.
struct Receiver : Component {
    void Handle(const ScenarioEndNetworkMessage& message) {
        heard.push_back(message.MasterClientWon);
    }
    void HandleStatus(const VictoryLocationStatusNetworkMessage&) { ADD_FAILURE(); }

    std::vector<bool> heard;
};

TEST_F(WireTest, OnlySoundEventsReachLivingHandlers) {
    NetworkManager& network = NetworkManager::Instance();
    auto& receiver = SceneObject::Create("Receiver").Add<Receiver>();
    network.AddHandler<VictoryLocationStatusNetworkMessage>(&receiver, &Receiver::HandleStatus);
    // Registered twice: the first event must be heard twice, and removing one registration must
    // leave the other working.
    network.AddHandler<ScenarioEndNetworkMessage>(&receiver, &Receiver::Handle);
    network.AddHandler<ScenarioEndNetworkMessage>(&receiver, &Receiver::Handle);

    // The surplus byte after the flag is tolerated.
    network.HandleRelayEvent(13, Bytes{1, 99}, 0);
    network.RemoveHandler<ScenarioEndNetworkMessage>(&receiver, &Receiver::Handle);
    // A flag of 2 is heard as false.
    network.HandleRelayEvent(13, Bytes{2}, 0);
    // None of these four reaches a handler. Only the 15 is logged as a problem; the empty body,
    // the NaN (0x7fc00000, low byte first) and 190 are dropped without one.
    network.HandleRelayEvent(13, Bytes{}, 0);
    network.HandleRelayEvent(11, Bytes{0, 0, 0xc0, 0x7f}, 0);
    network.HandleRelayEvent(15, Bytes{}, 0);
    network.HandleRelayEvent(190, Bytes{}, 0);
    DestroyNow(receiver);
    network.HandleRelayEvent(13, Bytes{1}, 0);

    EXPECT_EQ(receiver.heard, (std::vector{true, true, false}));
    EXPECT_EQ(log.Problems(), std::vector<std::string>{"Received invalid messageId of 15"});
}

TEST_F(WireTest, AHostileStreamIsCountedNotRepeated) {
    constexpr int Count = 1000;
    NetworkManager& network = NetworkManager::Instance();
    // Twenty platoon members that nobody knows, each worth a line, and a message that does not
    // exist.
    const Bytes strangers(1 + WireUnitSlots, 0xEE);
    const std::size_t before = log.Lines().size();
    for (int i = 0; i < Count; ++i) {
        network.HandleRelayEvent(0, strangers, 0);
        network.HandleRelayEvent(42, Bytes{}, 0);
    }
    // Two kinds of complaint arrive, and each is written out only LoggedRepeats times. The
    // summaries below imply that this is 3: 1000 * 20 - 3 = 19997 and 1000 - 3 = 997.
    EXPECT_EQ(log.Lines().size() - before, 2 * PeerLog::LoggedRepeats);
    EXPECT_EQ(log.Count("Received unrecognized platoon member unique id of 238"),
              PeerLog::LoggedRepeats);

    network.Disconnect();
    EXPECT_EQ(log.Count("19997 more like this came from the other client: Received unrecognized "
                        "platoon member unique id of …"),
              1);
    EXPECT_EQ(log.Count("997 more like this came from the other client: Received invalid "
                        "messageId of …"),
              1);
    // A second disconnect has nothing left to sum up, and counting has started anew, so 42 is
    // logged in full again. The three extra lines are the two summaries and this one.
    network.Disconnect();
    network.HandleRelayEvent(42, Bytes{}, 0);
    EXPECT_EQ(log.Lines().size() - before, 2 * PeerLog::LoggedRepeats + 3);
    EXPECT_EQ(log.Lines().back(), "Received invalid messageId of 42");
}

TEST_F(WireTest, APlatoonKeepsToItsBudgetAndItsOrder) {
    Platoon platoon(100);
    int changes = 0;
    platoon.OnPlatoonChanged.Add(tank.get(), [&] { ++changes; });
    // Neither call applies to an empty platoon. The count of 3 below shows that they announce no
    // change, and neither does the last tank, whose 40 exceeds the 10 left.
    platoon.RemoveUnit(squad);
    platoon.Embark(tank);
    EXPECT_FALSE(platoon.EmbarkedUnit());
    for (const auto& unit : {tank, squad, tank, tank}) {
        platoon.AddUnit(unit);
    }
    EXPECT_EQ(changes, 3);
    EXPECT_EQ(platoon.PurchasePointsRemaining(), 10);

    // One call takes out one of the two tanks, so it takes two to leave just the squad.
    platoon.RemoveUnit(tank);
    platoon.RemoveUnit(tank);
    EXPECT_FALSE(platoon.ContainsEmbarkableUnit());
    platoon.AddUnit(tank);
    EXPECT_TRUE(platoon.ContainsEmbarkableUnit());
    // The tank was added after the squad and still comes first.
    EXPECT_EQ(platoon.AllUnits(), (PlatoonUnits{tank, squad}));
}

} // namespace
} // namespace Zelkova
