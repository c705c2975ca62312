#include "engine/services/RelayClient.h"
#include "engine/services/RelayLink.h"
#include "engine/services/RelayTransport.h"
#include "server/LocalServers.h"
#include "server/relay/ConnectionGate.h"
#include "server/relay/RelayRooms.h"
#include "server/relay/RelayServer.h"
#include "support/LogCapture.h"
#include "support/UdpProxy.h"
#include "support/WaitUntil.h"

#include <fmt/core.h>
#include <gmock/gmock.h>

#include <list>
#include <random>

namespace {

using namespace std::chrono_literals;
using namespace engine::relay;
using engine::Delivery;
using testing::ElementsAre;

/// Finds a room the way the game does, and notes each callback with the state it sees.
struct Player : engine::RelayListener {
    struct Event {
        std::uint8_t code;
        Frame content;
        std::uint32_t senderId;
    };

    Player(std::uint16_t port, std::string name, std::string gameVersion,
           std::chrono::milliseconds silenceLimit)
        : client({.port = port}, silenceLimit), version(std::move(gameVersion)) {
        client.SetNickname(std::move(name));
        client.Connect(version);
    }

    void Note(std::string_view what) {
        notes.push_back(fmt::format("{} {}{}", what, client.PlayerCount(),
                                    client.IsMasterClient() ? " master" : ""));
    }
    void OnConnectedToMaster() override { client.JoinRandomRoom(); }
    void OnRelayRandomJoinFailed() override { client.CreateRoom(); }
    void OnRelayCreateRoomFailed() override { client.Connect(version); }
    void OnRelayConnectionFailed() override { Note("failed"); }
    void OnCreatedRoom() override { Note("created"); }
    void OnJoinedRoom() override { Note("joined"); }
    void OnRelayPlayerConnected(const engine::RelayPlayer& other) override {
        Note(other.nickname + " came");
    }
    void OnRelayPlayerDisconnected(const engine::RelayPlayer& other) override {
        Note(other.nickname + " left");
        eventCountAtLeaving = events.size();
    }
    void HandleRelayEvent(std::uint8_t code, std::span<const std::uint8_t> content,
                          std::uint32_t senderId) override {
        events.push_back({code, Frame(content.begin(), content.end()), senderId});
    }

    engine::RelayClient client;
    std::string version;
    std::vector<std::string> notes;
    std::vector<Event> events;
    std::size_t eventCountAtLeaving = 0;
};

class RelayTest : public testing::Test {
protected:
    Player& Add(std::string name, std::string version = "v1") {
        return players.emplace_back(port, std::move(name), std::move(version), silenceLimit);
    }

    template <class Condition>
    void PumpUntil(Condition condition) {
        const bool hasHappened = support::WaitUntil([&] {
            for (Player& player : players)
                player.client.Pump(player);
            return condition();
        });
        if (!hasHappened) throw std::runtime_error("Waited in vain");
    }

    /// Pumps this player alone, as a flood goes on.
    static bool IsSeatedWithin(Player& player, std::chrono::seconds patience) {
        return support::WaitUntil(
            [&] {
                player.client.Pump(player);
                return player.client.PlayerCount() > 0;
            },
            patience);
    }

    Player& Seat(Player& player) {
        PumpUntil([&] { return player.client.PlayerCount() > 0; });
        return player;
    }

    std::pair<Player&, Player&> AddPair() {
        Player& ann = Seat(Add("Ann"));
        Player& bob = Seat(Add("Bob"));
        PumpUntil([&] { return ann.client.PlayerCount() == 2; });
        return {ann, bob};
    }

    void ExpectLinked(Player& from, Player& to) {
        to.events.clear();
        EXPECT_TRUE(from.client.RaiseEvent(1, {}, Delivery::Reliable));
        PumpUntil([&] { return !to.events.empty(); });
    }

    void Restart(const server::RelaySettings& settings) {
        relay = server::RelayServer::Start(settings);
        port = relay->Port();
    }

    void PutBehindProxy(support::LineQuality quality = {}) {
        port = proxy.emplace(relay->Port(), quality).Port();
    }

    std::unique_ptr<server::RelayServer> relay = server::RelayServer::Start({});
    std::uint16_t port = relay->Port();
    std::chrono::milliseconds silenceLimit = 20s;
    std::optional<support::UdpProxy> proxy;
    std::list<Player> players;
};

TEST_F(RelayTest, RoomLivesFromCreationToTheLastLeaving) {
    auto [ann, bob] = AddPair();
    EXPECT_THAT(ann.notes, ElementsAre("created 1 master", "joined 1 master", "Bob came 2 master"));
    EXPECT_EQ(bob.client.OtherPlayer()->nickname, "Ann");

    ann.client.Disconnect();
    PumpUntil([&] { return bob.notes.size() == 2; });
    EXPECT_THAT(bob.notes, ElementsAre("joined 2", "Ann left 1 master"));
    EXPECT_EQ(ann.client.PlayerCount(), 0);

    bob.client.Disconnect();
    PumpUntil([&] { return relay->RoomCount() == 0; });
    EXPECT_EQ(ann.notes.size(), 3u);
}

TEST_F(RelayTest, EventsReachOnlyTheOtherMember) {
    auto [ann, bob] = AddPair();
    Player& third = Seat(Add("Cat"));
    EXPECT_EQ(third.client.PlayerCount(), 1);

    const Frame largest(MaxContentSize, 0xAB);
    EXPECT_FALSE(ann.client.RaiseEvent(6, Frame(MaxContentSize + 1), Delivery::Reliable));
    ann.client.RaiseEvent(7, {}, Delivery::Reliable);
    ann.client.RaiseEvent(255, largest, Delivery::Reliable);
    PumpUntil([&] { return bob.events.size() == 2; });

    EXPECT_EQ(bob.events[0].code, 7);
    EXPECT_TRUE(bob.events[0].content.empty());
    EXPECT_EQ(bob.events[1].content, largest);
    EXPECT_EQ(bob.events[1].senderId, bob.client.OtherPlayer()->id);
    EXPECT_TRUE(ann.events.empty() && third.events.empty());
}

TEST_F(RelayTest, OtherVersionsAndLockedRoomsAreNotJoined) {
    auto [ann, bob] = AddPair();
    ann.client.SetRoomVisible(false);
    ann.client.SetRoomOpen(false);
    ann.client.Disconnect();
    PumpUntil([&] { return bob.client.PlayerCount() == 1; });

    EXPECT_EQ(Seat(Add("Cat")).client.PlayerCount(), 1);
    EXPECT_EQ(Seat(Add("Dan", "v2")).client.PlayerCount(), 1);
}

TEST_F(RelayTest, ClientsThatStartTogetherMeet) {
    // The delay makes sure that both look for a room before either has made one.
    PutBehindProxy({.delay = 50ms});
    Player& ann = Add("Ann");
    Player& bob = Add("Bob");
    PumpUntil([&] { return ann.client.PlayerCount() == 2 && bob.client.PlayerCount() == 2; });
    EXPECT_NE(ann.client.IsMasterClient(), bob.client.IsMasterClient());
}

TEST_F(RelayTest, ReconnectingInOneStepStartsAfresh) {
    Player& ann = Seat(Add("Ann"));
    ann.notes.clear();
    ann.client.Disconnect();
    ann.client.Connect("v1");
    EXPECT_THAT(Seat(ann).notes, ElementsAre("created 1 master", "joined 1 master"));
}

TEST_F(RelayTest, BadLineKeepsOrderAndLeavingFlushes) {
    constexpr std::uint8_t Count = 200;
    PutBehindProxy({.delay = 150ms, .jitter = 40ms, .loss = 0.05});
    auto [ann, bob] = AddPair();
    // Each unreliable event fills more than half a datagram, so that the line loses some of them
    // however few datagrams the link packs the rest into.
    Frame unreliable(MaxContentSize * 3 / 4);
    for (std::uint8_t i = 0; i < Count; ++i) {
        ann.client.RaiseEvent(ReliableChannel, Frame{i}, Delivery::Reliable);
        unreliable.front() = i;
        ann.client.RaiseEvent(UnreliableChannel, unreliable, Delivery::Unreliable);
    }
    ann.client.Disconnect();
    PumpUntil([&] { return bob.client.PlayerCount() == 1; });

    Frame arrived[ChannelCount];
    for (const auto& event : bob.events)
        arrived[event.code].push_back(event.content.at(0));
    EXPECT_EQ(bob.eventCountAtLeaving, bob.events.size());
    EXPECT_EQ(arrived[ReliableChannel].size(), Count);
    EXPECT_THAT(arrived[UnreliableChannel].size(),
                testing::AllOf(testing::Gt(0), testing::Lt(Count)));
    for (const Frame& numbers : arrived)
        EXPECT_TRUE(std::ranges::is_sorted(numbers));
}

TEST_F(RelayTest, LeavingOutwaitsALineThatDropsOut) {
    // Neither end counts the other as lost while the line is down.
    Restart({.silenceLimit = 1h});
    PutBehindProxy();
    Player& ann = Seat(Add("Ann"));
    port = relay->Port();
    Player& bob = Seat(Add("Bob"));
    PumpUntil([&] { return ann.client.PlayerCount() == 2; });

    proxy->SetDown(true);
    for (std::uint8_t i = 0; i < 10; ++i)
        ann.client.RaiseEvent(ReliableChannel, Frame{i}, Delivery::Reliable);
    ann.client.Disconnect();
    // Longer than the goodbye is waited for once everything has been acknowledged.
    std::this_thread::sleep_for(5s);
    proxy->SetDown(false);
    PumpUntil([&] { return bob.client.PlayerCount() == 1; });
    EXPECT_EQ(bob.events.size(), 10u);
}

TEST_F(RelayTest, LinkOutlastsALongFrameButNotACutLine) {
    silenceLimit = 1500ms;
    Restart({.silenceLimit = silenceLimit});
    Player& ann = Seat(Add("Ann"));
    PutBehindProxy();
    Player& bob = Seat(Add("Bob"));

    std::this_thread::sleep_for(3 * silenceLimit);
    ExpectLinked(bob, ann);

    proxy->Cut();
    PumpUntil([&] { return ann.client.PlayerCount() == 1 && bob.client.PlayerCount() == 0; });
    EXPECT_EQ(ann.notes.back(), "Bob left 1 master");
    EXPECT_THAT(bob.notes, ElementsAre("joined 2", "Ann left 0 master", "failed 0 master"));
}

TEST_F(RelayTest, UnreachableRelayIsReported) {
    const support::UdpSocket deaf;
    port = deaf.Port();
    silenceLimit = 100ms;
    Player& ann = Add("Ann");
    PumpUntil([&] { return !ann.notes.empty(); });
    EXPECT_THAT(ann.notes, ElementsAre("failed 0"));
}

TEST_F(RelayTest, MisbehavingPeersAreDroppedAndOthersPlayOn) {
    Restart({.silenceLimit = 2s, .maxFramesPerSecond = 50});
    auto [ann, bob] = AddPair();

    const Frame hello = FrameWriter(Request::Hello).Number(1ull).Text("x").Text("Eve").Bytes();
    const Frame event = FrameWriter(Request::Event).Number<std::uint8_t>(1).Bytes();
    std::vector<Frame> flood(1000, event);
    flood.front() = hello;
    const std::map<std::string, std::vector<Frame>> offences{
        {"never greets", {}},
        {"event before greeting", {event}},
        {"short greeting", {Frame(hello.begin(), hello.end() - 1)}},
        {"greets twice", {hello, hello}},
        {"empty frame", {hello, {}}},
        {"unknown kind", {hello, {99}}},
        {"oversized", {hello, FrameWriter(Request::Event).Rest(Frame(2000)).Bytes()}},
        {"flood", flood},
    };
    for (const auto& [name, frames] : offences) {
        engine::RelayLink link({.port = port}, 1h);
        for (const Frame& frame : frames)
            link.Send(frame);
        EXPECT_TRUE(support::WaitUntil([&] { return link.HasEnded(); })) << name;
    }
    ExpectLinked(ann, bob);
}

TEST_F(RelayTest, RandomDatagramsDoNoHarm) {
    auto [ann, bob] = AddPair();
    const support::UdpSocket stranger;
    std::mt19937 random;
    for (int i = 0; i < 20000; ++i) {
        std::string bytes(random() % (i % 100 == 0 ? 6000 : 80), '\0');
        for (char& byte : bytes)
            byte = static_cast<char>(random());
        // Half carry the header of a peer that has no id yet, and so get as far as their commands.
        if (i % 2 == 1) bytes.insert(0, "\x0F\xFF");
        stranger.Send(port, bytes);
        if (i % 100 == 0) std::this_thread::sleep_for(1ms);
    }
    ExpectLinked(ann, bob);
    EXPECT_EQ(Seat(Add("Cat")).client.PlayerCount(), 1);
}

/// Asks for connections and never confirms one, the way a flood with a forged source does.
struct Stranger {
    void Request(std::uint16_t port, int count) {
        for (int i = 0; i < count; ++i) {
            const std::string request = server::ConnectionRequest(++lastConnectId);
            socket.Send(port, request);
            sentBytes += request.size();
        }
    }

    void CountReplies() {
        while (const auto reply = socket.Receive()) {
            ++replyCount;
            replyBytes += reply->bytes.size();
        }
    }

    support::UdpSocket socket;
    std::uint32_t lastConnectId = 0;
    std::size_t sentBytes = 0;
    std::size_t replyCount = 0;
    std::size_t replyBytes = 0;
};

TEST_F(RelayTest, AFloodOfUnconfirmedConnectionsLocksNobodyOutAndDrawsLittle) {
    using server::ConnectionGate;
    Stranger stranger;
    stranger.Request(port, 1024);
    // Unchecked, the flood holds every slot for half a minute.
    Player& ann = Add("Ann");
    EXPECT_TRUE(IsSeatedWithin(ann, 10s));

    // Past the limit no more answers come to the requests that were let in.
    std::this_thread::sleep_for(3 * ConnectionGate::ConfirmationLimit);
    stranger.CountReplies();
    EXPECT_GT(stranger.replyCount, 0u);
    EXPECT_LE(stranger.replyCount, 2 * ConnectionGate::MaxUnconfirmedPerAddress);
    const std::size_t admittedBytes =
        ConnectionGate::MaxUnconfirmedPerAddress * server::ConnectionRequest(0).size();
    EXPECT_LE(stranger.replyBytes, 3 * admittedBytes);
}

TEST_F(RelayTest, AFloodFromManySocketsOfOneHostHoldsFewSlots) {
    using server::ConnectionGate;
    std::vector<Stranger> strangers(400);
    for (Stranger& stranger : strangers)
        stranger.Request(port, int{ConnectionGate::MaxUnconfirmedPerAddress});
    Player& ann = Add("Ann");
    EXPECT_TRUE(IsSeatedWithin(ann, 10s));

    std::this_thread::sleep_for(3 * ConnectionGate::ConfirmationLimit);
    std::size_t admitted = 0;
    for (Stranger& stranger : strangers) {
        stranger.CountReplies();
        // Each admitted request is answered at most twice.
        admitted += (stranger.replyCount + 1) / 2;
    }
    EXPECT_GT(admitted, 0u);
    EXPECT_LE(admitted, ConnectionGate::MaxUnconfirmedPerHost);
}

TEST_F(RelayTest, UnconfirmedConnectionsGiveTheirSlotsBack) {
    const server::RelaySettings small{.maxClients = 4, .spareSlots = 2};
    Restart(small);
    std::vector<Stranger> strangers(small.maxClients + small.spareSlots);
    for (Stranger& stranger : strangers)
        stranger.Request(port, 1);
    ASSERT_TRUE(support::WaitUntil([&] {
        for (Stranger& stranger : strangers)
            stranger.CountReplies();
        return std::ranges::all_of(strangers, [](const Stranger& s) { return s.replyCount > 0; });
    }));

    // Every slot is taken now. Unchecked, they stay so for half a minute.
    Player& ann = Add("Ann");
    EXPECT_TRUE(IsSeatedWithin(ann, 10s));
}

TEST_F(RelayTest, AReceiverThatStopsReadingIsDroppedAndItsMemoryFreed) {
    constexpr std::size_t Limit = 1 << 20;
    // Only the limit on what waits for it can drop Bob.
    Restart({.silenceLimit = 1h, .maxQueuedBytes = Limit});
    Player& ann = Seat(Add("Ann"));
    PutBehindProxy();
    Player& bob = Seat(Add("Bob"));

    PumpUntil([&] { return ann.client.PlayerCount() == 2; });
    proxy->Cut();

    const Frame largest(MaxContentSize, 0x5A);
    for (std::size_t sent = 0; sent < 3 * Limit; sent += largest.size())
        ann.client.RaiseEvent(1, largest, Delivery::Reliable);
    std::size_t peak = 0;
    PumpUntil([&] {
        peak = std::max(peak, relay->QueuedBytes());
        return ann.client.PlayerCount() == 1;
    });
    EXPECT_EQ(ann.notes.back(), "Bob left 1 master");
    EXPECT_LE(peak, Limit + 64 * MaxContentSize);
    EXPECT_TRUE(support::WaitUntil([&] { return relay->QueuedBytes() < 16 * MaxContentSize; }));
    EXPECT_TRUE(bob.events.empty());
    port = relay->Port();
    ExpectLinked(ann, Seat(Add("Cat")));
}

TEST_F(RelayTest, LocalRelayIsSharedAndTakenOver) {
    const server::LocalRelay secondCopy(port);
    auto [ann, bob] = AddPair();
    EXPECT_EQ(relay->RoomCount(), 1u);

    relay.reset();
    PumpUntil([&] { return !ann.client.IsConnected() && !bob.client.IsConnected(); });
    auto [nextAnn, nextBob] = AddPair();
    ExpectLinked(nextAnn, nextBob);
}

/// A bare client from any address of 127.0.0.0/8, in a room of its own: its version is its own.
class Squatter {
public:
    Squatter(std::uint16_t port, const std::string& from, std::string_view version)
        : _hello(
              FrameWriter(Request::Hello).Number(std::uint64_t{++lastKey}).Text(version).Text("")) {
        ENetAddress local{.port = 0};
        enet_address_set_host_ip(&local, from.c_str());
        _host = CreateHost(&local, 1);
        ENetAddress relay{.port = port};
        enet_address_set_host_ip(&relay, "127.0.0.1");
        if (_host) _peer = enet_host_connect(_host.get(), &relay, ChannelCount, 0);
        if (!_peer) throw std::runtime_error("Cannot connect from " + from);
    }

    void Pump() {
        if (hasEnded) return;
        Service(*_host, 0ms, [this](const ENetEvent& event) {
            if (event.type == ENET_EVENT_TYPE_CONNECT) Send(*_peer, _hello.Bytes());
            if (event.type == ENET_EVENT_TYPE_DISCONNECT) {
                hasEnded = true;
                reason = static_cast<Farewell>(event.data);
            }
            if (event.type != ENET_EVENT_TYPE_RECEIVE) return;
            const auto notice =
                FrameReader({event.packet->data, event.packet->dataLength}).Number<Notice>();
            if (notice == Notice::Welcome) Send(*_peer, FrameWriter(Request::CreateRoom).Bytes());
            if (notice == Notice::Created) isSeated = true;
        });
    }

    bool IsSeated() const { return isSeated && !hasEnded; }
    bool HasSettled() const { return isSeated || hasEnded; }

    static inline std::uint64_t lastKey = 1 << 20;
    bool isSeated = false;
    bool hasEnded = false;
    Farewell reason{};

private:
    FrameWriter _hello;
    Host _host{nullptr, &enet_host_destroy};
    ENetPeer* _peer = nullptr;
};

/// Clients of a stranger, each from its own socket.
class Crowd {
public:
    explicit Crowd(std::uint16_t port) : _port(port) {}

    /// `count` clients from each of the addresses, at once.
    std::vector<Squatter*> Arrive(const std::vector<std::string>& addresses, int count) {
        std::vector<Squatter*> wave;
        for (const std::string& address : addresses) {
            for (int i = 0; i < count; ++i)
                wave.push_back(&_all.emplace_back(_port, address, fmt::format("s{}", _all.size())));
        }
        if (!support::WaitUntil([&] {
                Pump();
                return std::ranges::all_of(wave, &Squatter::HasSettled);
            })) {
            throw std::runtime_error("The crowd waited in vain");
        }
        return wave;
    }

    void Pump() {
        for (Squatter& squatter : _all)
            squatter.Pump();
    }

    std::size_t Seated() const { return std::ranges::count_if(_all, &Squatter::IsSeated); }
    std::size_t LetGo(Farewell reason) const {
        return std::ranges::count(_all, reason, &Squatter::reason);
    }

private:
    std::uint16_t _port;
    std::list<Squatter> _all;
};

/// Addresses spread over 127.0.0.0/8, apart from 127.0.0.1, where the players are.
std::vector<std::string> StrangeAddresses(std::size_t count, std::mt19937& random) {
    std::vector<std::string> addresses;
    while (addresses.size() < count) {
        const std::uint32_t bits = random() & 0xFFFFFF;
        if (bits <= 1 || (bits & 0xFF) == 0 || (bits & 0xFF) == 0xFF) continue;
        addresses.push_back(
            fmt::format("127.{}.{}.{}", bits >> 16, (bits >> 8) & 0xFF, bits & 0xFF));
    }
    return addresses;
}

TEST_F(RelayTest, OneAddressHoldsAHandfulOfSeatsAndOthersStillGetIn) {
    constexpr std::size_t PerAddress = 3;
    Restart({.maxClients = 16, .maxClientsPerAddress = PerAddress});
    Crowd crowd(port);
    crowd.Arrive({"127.0.0.2"}, 40);
    EXPECT_EQ(crowd.Seated(), PerAddress);
    EXPECT_EQ(crowd.LetGo(Farewell::AddressFull), 40 - PerAddress);
    EXPECT_EQ(relay->ClientCount(), PerAddress);

    // The limit is the address's, however many ports it uses, and no other address's.
    crowd.Arrive({"127.0.0.2"}, 5);
    EXPECT_EQ(crowd.Seated(), PerAddress);
    crowd.Arrive({"127.0.0.3", "127.1.2.3"}, 1);
    EXPECT_EQ(crowd.Seated(), PerAddress + 2);
    auto [ann, bob] = AddPair();
    ExpectLinked(ann, bob);
}

TEST_F(RelayTest, AFullRelaySeatsEveryNewcomerAndKeepsItsMatches) {
    constexpr std::size_t Seats = 12;
    constexpr int Rounds = 6;
    // Ann, Bob and Cat come from one address.
    Restart({.maxClients = Seats, .maxClientsPerAddress = 3});
    const support::LogCapture log;
    auto [ann, bob] = AddPair();
    // Only a clean farewell can end Cat's link.
    silenceLimit = 1h;
    Player& cat = Seat(Add("Cat"));

    std::mt19937 random;
    Crowd crowd(port);
    std::vector<Squatter*> firstWave;
    std::size_t seatedNewcomers = 0;
    std::size_t mostSeats = 0;
    for (int round = 0; round < Rounds; ++round) {
        const auto wave = crowd.Arrive(StrangeAddresses(5, random), 2);
        if (round == 0) firstWave = wave;
        mostSeats = std::max(mostSeats, relay->ClientCount());
        // A newcomer from yet another address, after the crowd has filled every seat.
        const auto newcomer = crowd.Arrive(StrangeAddresses(1, random), 1);
        seatedNewcomers += newcomer.front()->IsSeated();
        mostSeats = std::max(mostSeats, relay->ClientCount());
    }
    EXPECT_EQ(seatedNewcomers, Rounds);
    EXPECT_LE(mostSeats, Seats);
    // The crowd's last arrivals hold the seats that the match leaves; Cat went first.
    EXPECT_EQ(crowd.LetGo(Farewell::SeatNeeded), Rounds * 11 - (Seats - 2));
    EXPECT_TRUE(std::ranges::none_of(firstWave, &Squatter::IsSeated));

    PumpUntil([&] { return !cat.notes.empty(); });
    EXPECT_THAT(cat.notes, ElementsAre("created 1 master", "joined 1 master", "failed 0"));
    EXPECT_EQ(log.Count("The relay closed the connection: this client had waited longest"), 1);
    ExpectLinked(ann, bob);
    ExpectLinked(bob, ann);
}

TEST_F(RelayTest, ARelayFullOfMatchesTurnsANewcomerAway) {
    Restart({.maxClients = 2});
    auto [ann, bob] = AddPair();
    Crowd crowd(port);
    crowd.Arrive({"127.0.0.9"}, 1);
    EXPECT_EQ(crowd.LetGo(Farewell::RelayFull), 1u);
    ExpectLinked(ann, bob);
}

TEST_F(RelayTest, QuietRoomsAndLongWaitsEndButMatchesGoOn) {
    Restart({.waitLimit = 3s, .quietLimit = 3s});
    silenceLimit = 1h;
    auto [ann, bob] = AddPair();
    Player& cat = Seat(Add("Cat"));
    Player& dan = Seat(Add("Dan"));
    PumpUntil([&] { return cat.client.PlayerCount() == 2; });
    Player& eve = Seat(Add("Eve"));

    auto lastEvent = std::chrono::steady_clock::now();
    const auto hasFailed = [](const Player& player) {
        return !player.notes.empty() && player.notes.back().starts_with("failed");
    };
    PumpUntil([&] {
        if (std::chrono::steady_clock::now() - lastEvent > 100ms) {
            dan.client.RaiseEvent(1, {}, Delivery::Unreliable);
            lastEvent = std::chrono::steady_clock::now();
        }
        return hasFailed(ann) && hasFailed(bob) && hasFailed(eve);
    });
    for (const Player* gone : {&ann, &bob, &eve})
        EXPECT_THAT(gone->notes.back(), testing::StartsWith("failed 0"));
    EXPECT_FALSE(hasFailed(cat) || hasFailed(dan));
    ExpectLinked(cat, dan);
    EXPECT_EQ(relay->ClientCount(), 2u);
}

TEST(RelayRoomsTest, OnlyTheMasterLocksAndNobodyMeetsTheirOwnOldLink) {
    std::map<std::uint32_t, Notice> lastNotice;
    server::RelayRooms rooms([&](std::uint32_t to, const Frame& frame, std::uint8_t) {
        lastNotice[to] = FrameReader(frame).Number<Notice>();
    });
    const auto enter = [&](std::uint32_t id, std::uint64_t clientKey, Request request) {
        rooms.Handle(id, FrameWriter(Request::Hello).Number(clientKey).Text("v").Text("").Bytes(),
                     0);
        rooms.Handle(id, FrameWriter(request).Bytes(), 0);
        return lastNotice[id];
    };
    EXPECT_EQ(enter(1, 10, Request::CreateRoom), Notice::Created);
    EXPECT_EQ(enter(2, 10, Request::JoinRandomRoom), Notice::JoinFailed);
    EXPECT_EQ(enter(3, 30, Request::CreateRoom), Notice::CreateFailed);
    EXPECT_EQ(enter(4, 40, Request::JoinRandomRoom), Notice::Joined);

    rooms.Handle(4, FrameWriter(Request::SetRoomFlags).Number(false).Number(false).Bytes(), 0);
    rooms.Remove(1);
    EXPECT_EQ(enter(5, 50, Request::JoinRandomRoom), Notice::Joined);
}

} // namespace
