// Loads one relay on loopback with rooms at the message rate of a full match, played from several
// threads, and reports what arrived, what the relay's socket and the players' sockets had no room
// for, and how much of a core the relay used. Then it measures the delay of one room's events
// and the memory of the process, unloaded and under two floods: connection requests that are
// never confirmed, and receivers that stop reading. Last, crowds from one address and from many
// ask for more seats than the relay has, while a player from elsewhere tries to get in. Every
// client comes from an address of its own in 127.0.0.0/8, as players do. Exits with 1 when a
// reliable event went missing, a flood kept a client out or a crowd kept the player out.

#include "engine/core/Error.h"
#include "engine/core/Log.h"
#include "engine/services/RelayTransport.h"
#include "server/WebServer.h"
#include "server/relay/ConnectionGate.h"
#include "server/relay/RelayServer.h"

#include <CLI/CLI.hpp>

#include <array>
#include <cstring>
#include <ctime>
#include <deque>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <span>
#include <sstream>
#include <thread>

#include <pthread.h>
#include <sched.h>

namespace {

using namespace std::chrono_literals;
using namespace engine::relay;
using Clock = std::chrono::steady_clock;
using Seconds = std::chrono::duration<double>;

constexpr auto FrameTime = std::chrono::microseconds(1'000'000 / 60);
constexpr auto SettleLimit = 20s;
constexpr std::size_t PaddingSize = 16;

struct Options {
    int roomCount = 200;
    /// Threads that play the load's rooms, so that the players keep up with the relay.
    int threadCount = 4;
    /// None leaves the relay's thread to the scheduler.
    std::optional<int> relayCore;
    double seconds = 10.0;
    double floodSeconds = 5.0;
    /// Per player and second, by channel: shots and hits; 100 soldiers reporting five times each.
    double rates[ChannelCount] = {20.0, 500.0};
};

/// An address of its own for each player of the load, apart from those of the crowds.
std::string PlayerAddress(int index) {
    return fmt::format("127.1.{}.{}", index / 250, index % 250 + 1);
}

struct Tally {
    long sent[ChannelCount] = {};
    long received[ChannelCount] = {};
    long misordered = 0;
};

/// A bare client. It has no thread of its own, so that one thread can play hundreds.
class Player {
public:
    /// Players of one room share its number as their version, and only they meet.
    Player(std::uint16_t port, const std::string& from, int room, std::uint64_t clientKey,
           Tally& tally)
        : _hello(FrameWriter(Request::Hello).Number(clientKey).Text(std::to_string(room)).Text("")),
          _tally(tally) {
        ENetAddress local{.port = 0};
        enet_address_set_host_ip(&local, from.c_str());
        _host = CreateHost(&local, 1);
        if (!_host) throw engine::Error("Cannot open another socket");
        ENetAddress address{.port = port};
        enet_address_set_host_ip(&address, "127.0.0.1");
        _peer = enet_host_connect(_host.get(), &address, ChannelCount, 0);
    }

    bool IsPaired() const { return _isPaired; }
    bool IsGreeted() const { return _isGreeted; }
    /// In a room, alone or not, and still connected.
    bool IsSeated() const { return _isSeated && !_farewell; }
    /// Why the relay closed the connection, once it has.
    const std::optional<Farewell>& LetGo() const { return _farewell; }
    const std::vector<double>& Delays() const { return _delays; }

    /// An event that carries the time it was sent, of `size` bytes in all.
    void SendStamp(std::size_t size = sizeof(std::int64_t)) {
        Frame content(std::max(size, sizeof(std::int64_t)));
        const std::int64_t now = Clock::now().time_since_epoch().count();
        std::memcpy(content.data(), &now, sizeof now);
        Send(*_peer, FrameWriter(Request::Event).Number(StampCode).Rest(content).Bytes());
    }

    void SendUpTo(std::uint8_t channel, std::uint32_t total) {
        static const Frame padding(PaddingSize);
        for (std::uint32_t& number = _sent[channel]; number < total; ++number) {
            Send(*_peer,
                 FrameWriter(Request::Event).Number(channel).Number(number).Rest(padding).Bytes(),
                 channel);
            ++_tally.sent[channel];
        }
    }

    /// Tells the relay at once, as a player who leaves does.
    void Leave() {
        if (!_farewell) enet_peer_disconnect_now(_peer, 0);
    }

    void Pump() {
        if (_farewell) return;
        Service(*_host, 0ms, [this](const ENetEvent& event) {
            if (event.type == ENET_EVENT_TYPE_CONNECT) {
                // As the game's client does, so that its own end drops no unreliable event.
                ConfigurePeer(*_peer, server::RelaySettings{}.silenceLimit);
                Send(*_peer, _hello.Bytes());
            }
            if (event.type == ENET_EVENT_TYPE_DISCONNECT) _farewell = Farewell(event.data);
            if (event.type != ENET_EVENT_TYPE_RECEIVE) return;
            Handle(FrameReader({event.packet->data, event.packet->dataLength}));
        });
    }

private:
    void Handle(FrameReader reader) {
        switch (reader.Number<Notice>()) {
        case Notice::Welcome: _isGreeted = true; [[fallthrough]];
        case Notice::CreateFailed:
            return Send(*_peer, FrameWriter(Request::JoinRandomRoom).Bytes());
        case Notice::JoinFailed: return Send(*_peer, FrameWriter(Request::CreateRoom).Bytes());
        case Notice::Created: _isSeated = true; return;
        case Notice::Joined:
        case Notice::PlayerEntered: _isSeated = _isPaired = true; return;
        case Notice::Event: return Count(reader);
        default: return;
        }
    }

    void Count(FrameReader& event) {
        [[maybe_unused]] const auto senderId = event.Number<std::uint32_t>();
        const auto channel = event.Number<std::uint8_t>();
        if (channel == StampCode) return NoteDelay(event.Rest());
        ++_tally.received[channel];
        if (channel == ReliableChannel && event.Number<std::uint32_t>() != _nextReliable++) {
            ++_tally.misordered;
        }
    }

    void NoteDelay(std::span<const std::uint8_t> content) {
        std::int64_t sent = 0;
        if (content.size() < sizeof sent) return;
        std::memcpy(&sent, content.data(), sizeof sent);
        const Clock::time_point sentAt{Clock::duration(sent)};
        _delays.push_back(std::chrono::duration<double, std::milli>(Clock::now() - sentAt).count());
    }

    /// Apart from the two channel numbers that the load's events carry as their code.
    static constexpr std::uint8_t StampCode = 7;

    Host _host{nullptr, &enet_host_destroy};
    ENetPeer* _peer = nullptr;
    FrameWriter _hello;
    Tally& _tally;
    std::optional<Farewell> _farewell;
    bool _isSeated = false;
    bool _isPaired = false;
    bool _isGreeted = false;
    std::vector<double> _delays;
    std::uint32_t _sent[ChannelCount] = {};
    std::uint32_t _nextReliable = 0;
};

double CpuSeconds(clockid_t clock) {
    timespec time{};
    clock_gettime(clock, &time);
    return Seconds(std::chrono::seconds(time.tv_sec) + std::chrono::nanoseconds(time.tv_nsec))
        .count();
}

double ThreadCpuSeconds(pthread_t thread) {
    clockid_t clock{};
    if (pthread_getcpuclockid(thread, &clock) != 0)
        throw engine::Error("Cannot read a thread's clock");
    return CpuSeconds(clock);
}

/// Datagrams that the kernel had no room for, on the relay's socket and on the others of this
/// process. The drops of a UDP socket show in /proc/net/udp by its inode.
struct SocketDrops {
    long relay = 0;
    long players = 0;
};

SocketDrops ReadSocketDrops(std::uint16_t relayPort) {
    std::set<std::string> ownInodes;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
        std::error_code error;
        const std::string target = std::filesystem::read_symlink(entry.path(), error).string();
        if (!error && target.starts_with("socket:["))
            ownInodes.insert(target.substr(8, target.size() - 9));
    }
    // local address, remote address, state, queues, timer, retransmits, uid, timeout, inode,
    // references, pointer, drops
    SocketDrops drops;
    std::ifstream table("/proc/net/udp");
    std::string line;
    std::getline(table, line);
    while (std::getline(table, line)) {
        std::istringstream fields(line);
        std::string slot, local, remote, state, queues, timer, retransmits, uid, timeout, inode;
        std::string references, pointer;
        long dropped = 0;
        fields >> slot >> local >> remote >> state >> queues >> timer >> retransmits >> uid >>
            timeout >> inode >> references >> pointer >> dropped;
        if (!fields || !ownInodes.contains(inode)) continue;
        const auto port =
            static_cast<std::uint16_t>(std::stoul(local.substr(local.find(':') + 1), nullptr, 16));
        (port == relayPort ? drops.relay : drops.players) += dropped;
    }
    return drops;
}

/// Plays frames until `step`, which gets the seconds so far, returns true or the limit is reached.
template <class Step>
bool RunFrames(std::deque<Player>& players, Seconds limit, Step step) {
    const auto start = Clock::now();
    for (auto now = start; now - start < limit; now = Clock::now()) {
        if (step(Seconds(now - start).count())) return true;
        for (Player& player : players)
            player.Pump();
        std::this_thread::sleep_until(now + FrameTime);
    }
    return false;
}

/// The players of some of the load's rooms, both of each, on a thread of their own.
struct Squad {
    std::deque<Player> players;
    Tally tally;
};

/// Plays each squad's frames on a thread until its `step`, which gets the squad and the seconds so
/// far, returns true or the limit is reached. True when every squad's did.
template <class Step>
bool RunSquads(std::deque<Squad>& squads, Seconds limit, Step step) {
    std::atomic<int> finished = 0;
    {
        std::vector<std::jthread> threads;
        for (Squad& squad : squads) {
            threads.emplace_back([&] {
                if (RunFrames(squad.players, limit,
                              [&](double elapsed) { return step(squad, elapsed); }))
                    ++finished;
            });
        }
    }
    return finished == static_cast<int>(squads.size());
}

/// Keeps the calling thread off `core`, which is left to the relay.
void AvoidCore(int core) {
    cpu_set_t cores;
    CPU_ZERO(&cores);
    sched_getaffinity(0, sizeof cores, &cores);
    CPU_CLR(core, &cores);
    sched_setaffinity(0, sizeof cores, &cores);
}

bool Measure(const Options& options) {
    const auto relay = server::RelayServer::Start({});
    if (!relay) throw engine::Error("Cannot start a relay");
    if (options.relayCore) {
        cpu_set_t core;
        CPU_ZERO(&core);
        CPU_SET(*options.relayCore, &core);
        if (pthread_setaffinity_np(relay->ThreadHandle(), sizeof core, &core) != 0)
            throw engine::Error("Cannot give the relay core {}", *options.relayCore);
        // Threads started from here on inherit it.
        AvoidCore(*options.relayCore);
    }
    std::deque<Squad> squads(
        static_cast<std::size_t>(std::min(options.threadCount, options.roomCount)));
    for (int i = 0; i < 2 * options.roomCount; ++i) {
        Squad& squad = squads[static_cast<std::size_t>(i / 2) % squads.size()];
        squad.players.emplace_back(relay->Port(), PlayerAddress(i), i / 2, i, squad.tally);
    }
    const auto arePaired = [](const Squad& squad, double) {
        return std::ranges::all_of(squad.players, &Player::IsPaired);
    };
    if (!RunSquads(squads, SettleLimit, arePaired)) throw engine::Error("Not all rooms filled");

    const SocketDrops dropsBefore = ReadSocketDrops(relay->Port());
    const double cpuBefore = ThreadCpuSeconds(relay->ThreadHandle());
    RunSquads(squads, Seconds(options.seconds), [&](Squad& squad, double elapsed) {
        for (Player& player : squad.players) {
            for (const std::uint8_t channel : {ReliableChannel, UnreliableChannel}) {
                player.SendUpTo(channel,
                                static_cast<std::uint32_t>(elapsed * options.rates[channel]));
            }
        }
        return false;
    });
    const double load = (ThreadCpuSeconds(relay->ThreadHandle()) - cpuBefore) / options.seconds;
    const bool isComplete = RunSquads(squads, SettleLimit, [](const Squad& squad, double elapsed) {
        return elapsed > 1.0 &&
               squad.tally.received[ReliableChannel] == squad.tally.sent[ReliableChannel];
    });
    const SocketDrops dropsAfter = ReadSocketDrops(relay->Port());

    Tally tally;
    for (const Squad& squad : squads) {
        for (std::size_t channel = 0; channel < ChannelCount; ++channel) {
            tally.sent[channel] += squad.tally.sent[channel];
            tally.received[channel] += squad.tally.received[channel];
        }
        tally.misordered += squad.tally.misordered;
    }
    fmt::print("{} rooms for {} s, played by {} threads: the relay used {:.0f} % of {}\n",
               relay->RoomCount(), options.seconds, squads.size(), 100.0 * load,
               options.relayCore ? fmt::format("core {}", *options.relayCore) : "one core");
    fmt::print("reliable:   {} of {} arrived, {} out of order\n", tally.received[ReliableChannel],
               tally.sent[ReliableChannel], tally.misordered);
    fmt::print("unreliable: {} of {} arrived\n", tally.received[UnreliableChannel],
               tally.sent[UnreliableChannel]);
    fmt::print("datagrams that found no room: {} at the relay's socket, {} at the players'\n",
               dropsAfter.relay - dropsBefore.relay, dropsAfter.players - dropsBefore.players);
    return isComplete && tally.misordered == 0;
}

/// The resident memory of the whole process, relay and players, in MB.
double ResidentMegabytes() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.starts_with("VmRSS:")) return std::stod(line.substr(6)) / 1024.0;
    }
    return 0.0;
}

/// Asks for connections from one socket and never confirms one.
class Stranger {
public:
    Stranger() {
        if (_socket == ENET_SOCKET_NULL) throw engine::Error("Cannot open a socket");
        enet_socket_set_option(_socket, ENET_SOCKOPT_NONBLOCK, 1);
    }
    ~Stranger() { enet_socket_destroy(_socket); }
    Stranger(const Stranger&) = delete;
    Stranger& operator=(const Stranger&) = delete;

    void Request(std::uint16_t port, int count) {
        ENetAddress relay{.port = port};
        enet_address_set_host_ip(&relay, "127.0.0.1");
        for (int i = 0; i < count; ++i) {
            std::string request = server::ConnectionRequest(++_lastConnectId);
            const ENetBuffer buffer{.data = request.data(), .dataLength = request.size()};
            if (enet_socket_send(_socket, &relay, &buffer, 1) > 0) sentBytes += request.size();
        }
    }

    void CountReplies() {
        std::array<char, 2048> bytes;
        ENetBuffer buffer{.data = bytes.data(), .dataLength = bytes.size()};
        ENetAddress from{};
        while (const int count = enet_socket_receive(_socket, &from, &buffer, 1)) {
            if (count < 0) return;
            receivedBytes += static_cast<std::size_t>(count);
        }
    }

    std::size_t sentBytes = 0;
    std::size_t receivedBytes = 0;

private:
    ENetSocket _socket = enet_socket_create(ENET_SOCKET_TYPE_DATAGRAM);
    std::uint32_t _lastConnectId = 0;
};

struct FloodFigures {
    std::vector<double> delays;
    double peakMegabytes = 0.0;
    double endMegabytes = 0.0;
    std::size_t peakQueuedBytes = 0;
};

double Percentile(std::vector<double> values, double fraction) {
    if (values.empty()) return 0.0;
    std::ranges::sort(values);
    return values[static_cast<std::size_t>(fraction * static_cast<double>(values.size() - 1))];
}

void PrintFigures(std::string_view name, const FloodFigures& figures) {
    fmt::print("{:<22} delay {:6.2f} ms median, {:6.2f} ms at 99 %; memory {:6.1f} MB at most, "
               "{:6.1f} MB after; queued {:5.0f} kB at most\n",
               name, Percentile(figures.delays, 0.5), Percentile(figures.delays, 0.99),
               figures.peakMegabytes, figures.endMegabytes,
               static_cast<double>(figures.peakQueuedBytes) / 1024.0);
}

/// A room of two whose master stamps an event each frame, while `load` adds its own traffic.
template <class Load>
FloodFigures MeasureDelays(const server::RelayServer& relay, double seconds, Load load) {
    Tally tally;
    std::deque<Player> probe;
    for (int i = 0; i < 2; ++i)
        probe.emplace_back(relay.Port(), PlayerAddress(1000 + i), -1, 1000000 + i, tally);
    const auto arePaired = [&](double) { return std::ranges::all_of(probe, &Player::IsPaired); };
    if (!RunFrames(probe, SettleLimit, arePaired)) throw engine::Error("The probe found no room");

    FloodFigures figures;
    RunFrames(probe, Seconds(seconds), [&](double elapsed) {
        load(elapsed);
        probe.front().SendStamp();
        figures.peakMegabytes = std::max(figures.peakMegabytes, ResidentMegabytes());
        figures.peakQueuedBytes = std::max(figures.peakQueuedBytes, relay.QueuedBytes());
        return false;
    });
    RunFrames(probe, Seconds(0.5), [](double) { return false; });
    figures.endMegabytes = ResidentMegabytes();
    figures.delays = probe.back().Delays();
    return figures;
}

bool MeasureFloods(const Options& options) {
    using server::ConnectionGate;
    constexpr int RequestsPerSecond = 1024;
    constexpr int StalledRoomCount = 20;
    constexpr double StalledEventsPerSecond = 500.0;

    fmt::print(
        "\nOne room's reliable events, seen by players who look once a frame, and the memory "
        "of relay and players:\n");
    const auto relay = server::RelayServer::Start({});
    if (!relay) throw engine::Error("Cannot start a relay");
    PrintFigures("unloaded", MeasureDelays(*relay, options.floodSeconds, [](double) {}));

    // What once kept every client out for half a minute, renewed every second.
    Stranger stranger;
    Tally tally;
    std::deque<Player> latecomer;
    double lastFlood = -1.0;
    std::optional<double> connectSeconds;
    const FloodFigures connectionFlood =
        MeasureDelays(*relay, options.floodSeconds, [&](double elapsed) {
            if (elapsed - lastFlood >= 1.0) {
                stranger.Request(relay->Port(), RequestsPerSecond);
                lastFlood = elapsed;
            }
            stranger.CountReplies();
            if (elapsed >= 1.5 && latecomer.empty()) {
                latecomer.emplace_back(relay->Port(), PlayerAddress(1002), -2, 2000000, tally);
            }
            for (Player& player : latecomer)
                player.Pump();
            if (!latecomer.empty() && latecomer.front().IsGreeted() && !connectSeconds) {
                connectSeconds = elapsed - 1.5;
            }
        });
    PrintFigures("connection flood", connectionFlood);
    fmt::print("{:<22} {} requests a second from one socket: {:.0f} kB sent, {:.2f} kB drawn; "
               "a client came in after {}\n",
               "", RequestsPerSecond, static_cast<double>(stranger.sentBytes) / 1024.0,
               static_cast<double>(stranger.receivedBytes) / 1024.0,
               connectSeconds ? fmt::format("{:.2f} s", *connectSeconds) : "never");

    // Rooms whose joiner stops reading while its master sends the largest events.
    std::deque<Player> stalled;
    for (int i = 0; i < 2 * StalledRoomCount; ++i)
        stalled.emplace_back(relay->Port(), PlayerAddress(1010 + i), 1000 + i / 2, 3000000 + i,
                             tally);
    const auto arePaired = [&](double) { return std::ranges::all_of(stalled, &Player::IsPaired); };
    if (!RunFrames(stalled, SettleLimit, arePaired)) throw engine::Error("Not all rooms filled");
    std::vector<Player*> senders;
    for (std::size_t i = 0; i < stalled.size(); i += 2)
        senders.push_back(&stalled[i]);
    long stampsSent = 0;
    const FloodFigures readerFlood =
        MeasureDelays(*relay, options.floodSeconds, [&](double elapsed) {
            for (; stampsSent < static_cast<long>(elapsed * StalledEventsPerSecond); ++stampsSent) {
                for (Player* sender : senders)
                    sender->SendStamp(MaxContentSize);
            }
            for (Player* sender : senders)
                sender->Pump();
        });
    PrintFigures("receivers stop reading", readerFlood);
    fmt::print("{:<22} {} receivers, each sent {:.0f} kB a second\n", "", StalledRoomCount,
               StalledEventsPerSecond * MaxContentSize / 1024.0);
    return connectSeconds.has_value();
}

/// Clients that each open a room of their own and wait in it; whoever is let go comes back at once.
class Crowd {
public:
    Crowd(std::uint16_t port, int size, int addressCount)
        : _port(port), _addressCount(addressCount) {
        for (int i = 0; i < size; ++i)
            Arrive();
    }

    void Pump() {
        for (auto& client : _clients) {
            client->Pump();
            if (!client->LetGo()) continue;
            ++_letGo[*client->LetGo()];
            client = MakeClient();
        }
    }

    std::size_t Seated() const {
        return std::ranges::count_if(_clients,
                                     [](const auto& client) { return client->IsSeated(); });
    }
    long LetGo(Farewell reason) const {
        const auto found = _letGo.find(reason);
        return found == _letGo.end() ? 0 : found->second;
    }

private:
    void Arrive() { _clients.push_back(MakeClient()); }

    std::unique_ptr<Player> MakeClient() {
        const int address = _arrivals % _addressCount;
        const int room = 10'000'000 + _arrivals;
        ++_arrivals;
        return std::make_unique<Player>(
            _port, fmt::format("127.200.{}.{}", address / 250, address % 250 + 1), room,
            5'000'000 + static_cast<std::uint64_t>(room), _tally);
    }

    std::uint16_t _port;
    int _addressCount;
    int _arrivals = 0;
    Tally _tally;
    std::vector<std::unique_ptr<Player>> _clients;
    std::map<Farewell, long> _letGo;
};

struct SeatFigures {
    int seatedTries = 0;
    double longestWait = 0.0;
    std::size_t mostSeated = 0;
    std::size_t mostClients = 0;
    bool isMatchOn = false;
};

/// While the crowd asks, a player from another address tries to get a seat, once a second.
SeatFigures MeasureSeats(const Options& options, int crowdSize, int addressCount) {
    constexpr int Tries = 9;
    constexpr double TryInterval = 1.0;
    constexpr double SeatPatience = 10.0;
    const auto relay = server::RelayServer::Start({});
    if (!relay) throw engine::Error("Cannot start a relay");
    // A match that is under way when the crowd comes, and must go on.
    Tally tally;
    std::deque<Player> match;
    for (int i = 0; i < 2; ++i)
        match.emplace_back(relay->Port(), PlayerAddress(2000 + i), -3, 6'000'000 + i, tally);
    const auto arePaired = [&](double) { return std::ranges::all_of(match, &Player::IsPaired); };
    if (!RunFrames(match, SettleLimit, arePaired)) throw engine::Error("The match found no room");

    Crowd crowd(relay->Port(), crowdSize, addressCount);
    SeatFigures figures;
    std::deque<Player> outsider;
    double triedAt = 0.0;
    int tryCount = 0;
    const double seconds = std::max(options.floodSeconds, Tries * TryInterval + SeatPatience);
    RunFrames(match, Seconds(seconds), [&](double elapsed) {
        match.front().SendStamp();
        crowd.Pump();
        figures.mostSeated = std::max(figures.mostSeated, crowd.Seated());
        figures.mostClients = std::max(figures.mostClients, relay->ClientCount());
        for (Player& player : outsider)
            player.Pump();
        const bool isWaiting = !outsider.empty() && !outsider.front().IsSeated();
        if (!outsider.empty() && !isWaiting && outsider.front().IsGreeted()) {
            ++figures.seatedTries;
            figures.longestWait = std::max(figures.longestWait, elapsed - triedAt);
            outsider.front().Leave();
            outsider.clear();
        }
        if (isWaiting && elapsed - triedAt < SeatPatience) return false;
        outsider.clear();
        if (tryCount < Tries && elapsed - triedAt >= TryInterval) {
            outsider.emplace_back(relay->Port(), PlayerAddress(3000 + tryCount), -4,
                                  7'000'000 + tryCount, tally);
            ++tryCount;
            triedAt = elapsed;
        }
        return false;
    });
    figures.isMatchOn =
        !match.back().Delays().empty() &&
        std::ranges::none_of(match, [](const Player& p) { return p.LetGo().has_value(); });
    fmt::print(
        "{:<22} {} clients from {} address{}: the crowd held {} seats at most, the relay {}; "
        "{} turned away for their address, {} let go for a newcomer\n",
        "", crowdSize, addressCount, addressCount == 1 ? "" : "es", figures.mostSeated,
        figures.mostClients, crowd.LetGo(Farewell::AddressFull), crowd.LetGo(Farewell::SeatNeeded));
    fmt::print("{:<22} the player got a seat {} times of {}, after {:.2f} s at most; the match "
               "{}\n",
               "", figures.seatedTries, Tries, figures.longestWait,
               figures.isMatchOn ? "went on" : "was cut");
    return figures;
}

bool MeasureSeatAttacks(const Options& options) {
    constexpr int CrowdSize = 1100;
    fmt::print("\nCrowds that greet, open a room each and wait, and come back when let go:\n");
    bool isHeld = true;
    for (const int addressCount : {1, CrowdSize / 4}) {
        const SeatFigures figures = MeasureSeats(options, CrowdSize, addressCount);
        isHeld = isHeld && figures.seatedTries == 9 && figures.isMatchOn;
    }
    return isHeld;
}

} // namespace

int main(int argc, char** argv) {
    CLI::App app("Measures Zelkova's relay on loopback");
    Options options;
    app.option_defaults()->always_capture_default();
    // The relay's 1024 seats hold 512 rooms.
    app.add_option("--rooms", options.roomCount)->check(CLI::Range(1, 512));
    app.add_option("--threads", options.threadCount, "Threads that play the rooms")
        ->check(CLI::Range(1, 64));
    app.add_option("--relay-core", options.relayCore, "The one core that the relay may use")
        ->check(CLI::Range(0, CPU_SETSIZE - 1));
    app.add_option("--seconds", options.seconds)->check(CLI::Range(1.0, 120.0));
    app.add_option("--reliable", options.rates[ReliableChannel], "Events per player and second")
        ->check(CLI::Range(0.0, 2000.0));
    app.add_option("--unreliable", options.rates[UnreliableChannel], "Events per player and second")
        ->check(CLI::Range(0.0, 2000.0));
    app.add_option("--flood-seconds", options.floodSeconds, "Length of each flood")
        ->check(CLI::Range(1.0, 60.0));
    try {
        app.parse(argc, argv);
        server::RaiseOpenFileLimit();
        const bool isComplete = Measure(options);
        const bool areFloodsHeld = MeasureFloods(options);
        const bool areSeatsHeld = MeasureSeatAttacks(options);
        return isComplete && areFloodsHeld && areSeatsHeld ? EXIT_SUCCESS : EXIT_FAILURE;
    } catch (const CLI::ParseError& error) {
        return app.exit(error);
    } catch (const engine::Error& error) {
        engine::Log::Error("{}", error.what());
        return EXIT_FAILURE;
    }
}
