// Loads one relay on loopback with rooms at the message rate of a full match, and reports what
// arrived and how much of a core the relay used. Exits with 1 when a reliable event went missing.

#include "engine/core/Error.h"
#include "engine/core/Log.h"
#include "engine/services/RelayTransport.h"
#include "server/relay/RelayServer.h"

#include <CLI/CLI.hpp>

#include <ctime>
#include <deque>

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
        case Notice::Welcome:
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
        ++_tally.received[channel];
        if (channel == ReliableChannel && event.Number<std::uint32_t>() != _nextReliable++) {
            ++_tally.misordered;
        }
    }

    Host _host = CreateHost(nullptr, 1);
    ENetPeer* _peer = nullptr;
    FrameWriter _hello;
    Tally& _tally;
    bool _isPaired = false;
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
    try {
        app.parse(argc, argv);
        return Measure(options) ? EXIT_SUCCESS : EXIT_FAILURE;
    } catch (const CLI::ParseError& error) {
        return app.exit(error);
    } catch (const engine::Error& error) {
        engine::Log::Error("{}", error.what());
        return EXIT_FAILURE;
    }
}
