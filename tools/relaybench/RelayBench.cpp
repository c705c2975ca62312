// Loads one relay on loopback with rooms at the message rate of a full match, and reports what
// arrived and how much of a core the relay used. Then it measures the delay of one room's events
// and the memory of the process, unloaded and under two floods: connection requests that are
// never confirmed, and receivers that stop reading. Exits with 1 when a reliable event went
// missing or a flood kept a client out.

#include "engine/core/Error.h"
#include "engine/core/Log.h"
#include "engine/services/RelayTransport.h"
#include "server/relay/ConnectionGate.h"
#include "server/relay/RelayServer.h"

#include <CLI/CLI.hpp>

#include <array>
#include <cstring>
#include <ctime>
#include <deque>
#include <fstream>
#include <optional>
#include <span>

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
    double seconds = 10.0;
    double floodSeconds = 5.0;
    /// Per player and second, by channel: shots and hits; 100 soldiers reporting five times each.
    double rates[ChannelCount] = {20.0, 500.0};
};

struct Tally {
    long sent[ChannelCount] = {};
    long received[ChannelCount] = {};
    long misordered = 0;
};

/// A bare client. It has no thread of its own, so that one thread can play hundreds.
class Player {
public:
    Player(std::uint16_t port, int room, std::uint64_t clientKey, Tally& tally)
        : _hello(FrameWriter(Request::Hello).Number(clientKey).Text(std::to_string(room)).Text("")),
          _tally(tally) {
        ENetAddress address{.port = port};
        enet_address_set_host_ip(&address, "127.0.0.1");
        if (!_host) throw engine::Error("Cannot open another socket");
        _peer = enet_host_connect(_host.get(), &address, ChannelCount, 0);
    }

    bool IsPaired() const { return _isPaired; }
    bool IsGreeted() const { return _isGreeted; }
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

    void Pump() {
        Service(*_host, 0ms, [this](const ENetEvent& event) {
            if (event.type == ENET_EVENT_TYPE_CONNECT) Send(*_peer, _hello.Bytes());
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
        case Notice::Joined:
        case Notice::PlayerEntered: _isPaired = true; return;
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

    Host _host = CreateHost(nullptr, 1);
    ENetPeer* _peer = nullptr;
    FrameWriter _hello;
    Tally& _tally;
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

/// The relay's is the only other thread.
double RelayCpuSeconds() {
    return CpuSeconds(CLOCK_PROCESS_CPUTIME_ID) - CpuSeconds(CLOCK_THREAD_CPUTIME_ID);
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

bool Measure(const Options& options) {
    const auto relay = server::RelayServer::Start({});
    if (!relay) throw engine::Error("Cannot start a relay");
    Tally tally;
    std::deque<Player> players;
    for (int i = 0; i < 2 * options.roomCount; ++i)
        players.emplace_back(relay->Port(), i / 2, i, tally);
    const auto arePaired = [&](double) { return std::ranges::all_of(players, &Player::IsPaired); };
    if (!RunFrames(players, SettleLimit, arePaired)) throw engine::Error("Not all rooms filled");

    const double cpuBefore = RelayCpuSeconds();
    RunFrames(players, Seconds(options.seconds), [&](double elapsed) {
        for (Player& player : players) {
            for (const std::uint8_t channel : {ReliableChannel, UnreliableChannel}) {
                player.SendUpTo(channel,
                                static_cast<std::uint32_t>(elapsed * options.rates[channel]));
            }
        }
        return false;
    });
    const double load = (RelayCpuSeconds() - cpuBefore) / options.seconds;
    const bool isComplete = RunFrames(players, SettleLimit, [&](double elapsed) {
        return elapsed > 1.0 && tally.received[ReliableChannel] == tally.sent[ReliableChannel];
    });

    fmt::print("{} rooms for {} s: the relay used {:.0f} % of one core\n", relay->RoomCount(),
               options.seconds, 100.0 * load);
    fmt::print("reliable:   {} of {} arrived, {} out of order\n", tally.received[ReliableChannel],
               tally.sent[ReliableChannel], tally.misordered);
    fmt::print("unreliable: {} of {} arrived\n", tally.received[UnreliableChannel],
               tally.sent[UnreliableChannel]);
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
        probe.emplace_back(relay.Port(), -1, 1000000 + i, tally);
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
                latecomer.emplace_back(relay->Port(), -2, 2000000, tally);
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
        stalled.emplace_back(relay->Port(), 1000 + i / 2, 3000000 + i, tally);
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

} // namespace

int main(int argc, char** argv) {
    CLI::App app("Measures Zelkova's relay on loopback");
    Options options;
    app.option_defaults()->always_capture_default();
    app.add_option("--rooms", options.roomCount)->check(CLI::Range(1, 500));
    app.add_option("--seconds", options.seconds)->check(CLI::Range(1.0, 120.0));
    app.add_option("--reliable", options.rates[ReliableChannel], "Events per player and second")
        ->check(CLI::Range(0.0, 2000.0));
    app.add_option("--unreliable", options.rates[UnreliableChannel], "Events per player and second")
        ->check(CLI::Range(0.0, 2000.0));
    app.add_option("--flood-seconds", options.floodSeconds, "Length of each flood")
        ->check(CLI::Range(1.0, 60.0));
    try {
        app.parse(argc, argv);
        const bool isComplete = Measure(options);
        return MeasureFloods(options) && isComplete ? EXIT_SUCCESS : EXIT_FAILURE;
    } catch (const CLI::ParseError& error) {
        return app.exit(error);
    } catch (const engine::Error& error) {
        engine::Log::Error("{}", error.what());
        return EXIT_FAILURE;
    }
}
