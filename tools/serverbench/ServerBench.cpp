// Starts the web services on loopback over TLS, as zelkova-server runs them, and measures the
// requests a second and the latency of each kind of request under 1, 10 and 100 clients; then the
// same while strangers hold connections open, trickle, read slowly or guess passwords. Or compares
// the stores: SQLite, PostgreSQL behind one server, and PostgreSQL behind two, each server in a
// process of its own on cores of its own.

#include "engine/core/Crypto.h"
#include "engine/core/Error.h"
#include "engine/core/Json.h"
#include "engine/core/TemporaryFolder.h"
#include "server/Certificate.h"
#include "server/Requests.h"
#include "server/WebServer.h"
#include "server/accounts/AccountService.h"

#include <CLI/CLI.hpp>
#include <boost/asio.hpp>
#include <boost/asio/ssl.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/ssl.hpp>
#include <libpq-fe.h>
#include <zip.h>

#include <fcntl.h>
#include <sched.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <random>
#include <thread>

extern char** environ;

namespace {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
namespace ssl = asio::ssl;
using tcp = asio::ip::tcp;
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
using engine::Json;

/// As zelkova-server runs.
constexpr std::size_t NetworkThreadCount = 4;
constexpr std::size_t WorkerThreadCount = 4;
/// A worker waiting for PostgreSQL holds no core, so more answer at once from it.
constexpr std::size_t RemoteWorkerThreadCount = 16;
constexpr std::size_t HashThreadCount = 2;

constexpr int SeededPlayerCount = 1000;
constexpr std::size_t BundleSize = 12 << 20;
constexpr int StrangerCount = 1000;
constexpr int SlowReaderCount = 100;
constexpr std::size_t SlowReadBytesPerSecond = 8 << 10;
constexpr int GuesserCount = 300;
/// Strangers share an address by so many, as if behind one router each.
constexpr int StrangersPerAddress = 16;
constexpr auto TrickleInterval = 2s;
/// Times that each store is measured in turn, for each figure of a comparison.
constexpr int CompareRounds = 4;
/// Of a compared server's process, as if it had a machine of its own; the clients have the rest.
constexpr int ServerCoreCount = 3;
constexpr int ClientCoreCount = 3;

/// The silent crowd: two processes, as the server's open files would not hold both ends in one,
/// each of this many plain connections from addresses of their own, at most this many an address.
constexpr int SilentCrowdProcessCount = 2;
constexpr int SilentPerProcess = 9990;
constexpr int SilentPerAddress = 125;
constexpr int SilentAddressesPerProcess =
    (SilentPerProcess + SilentPerAddress - 1) / SilentPerAddress;
/// The first of the silent crowd's addresses, 127.0.16.0 onwards, and the player's, apart.
constexpr std::uint32_t SilentFirstAddress = 0x7f001000u;
const auto SilentPlayerAddress = asio::ip::address_v4(0x7f00ff01u);
constexpr int SilentPlayerRequests = 2000;

struct Options {
    double seconds = 2.0;
    std::vector<int> clientCounts = {1, 10, 100};
    std::string database;
    /// "crowd" or "guessers" for that abuse alone, of those that many addresses make.
    std::string only;
    /// For a process of the silent crowd: the port, and its first address's offset.
    std::uint16_t silentPort = 0;
    int silentOffset = 0;
    double silentSeconds = 0.0;
    bool isComparing = false;
    /// For a compared server's process: its data folder, its first core, and the folders of its
    /// bundles and certificate.
    std::filesystem::path serveFolder;
    int serveCore = 0;
    std::filesystem::path serveBundles;
    std::filesystem::path serveCertificate;
};

std::string NewCredential() {
    return engine::Crypto::Hex(engine::Crypto::RandomBytes(16)) + "." +
           engine::Crypto::Hex(engine::Crypto::RandomBytes(32));
}

struct Operation {
    std::string name;
    http::verb method;
    std::string target;
    std::string body;
};

std::vector<Operation> Operations() {
    const auto player = [](std::string name, std::string operation, Json body) {
        return Operation{std::move(name), http::verb::post, "/api/player/" + operation,
                         body.Dump()};
    };
    return {
        player("details", "details", Json::Object()),
        player("top", "top", Json::Object({{"board", "HillSolo"}, {"count", 10}})),
        player("around", "around", Json::Object({{"board", "HillSolo"}, {"count", 1}})),
        player("score", "event",
               Json::Object({{"key", "HillSoloScore"},
                             {"attributes", Json::Object({{"XpEarned", 7}, {"XpTotal", 70}})}})),
        {"list", http::verb::get, "/api/list", ""},
        {"login", http::verb::post, "/api/login",
         Json::Object({{"Name", "Bench"}, {"Password", "tiger-tank"}}).Dump()},
    };
}

/// The address of the stranger with that number: 127.0.1.0 onwards.
asio::ip::address_v4 StrangerAddress(int index) {
    return asio::ip::address_v4(0x7f000100u + static_cast<unsigned>(index / StrangersPerAddress));
}

/// A client that sends one request after another on one kept connection, and times each.
class Client {
public:
    Client(ssl::context& tls, std::uint16_t port, std::string credential,
           asio::ip::address_v4 source = asio::ip::address_v4::loopback())
        : _tls(tls), _port(port), _credential(std::move(credential)), _source(source) {}

    /// The status; 0 when the connection failed.
    int Send(const Operation& operation) {
        try {
            if (!_stream) Connect();
            http::request<http::string_body> request(operation.method, operation.target, 11);
            request.set(http::field::host, "localhost");
            request.set(http::field::authorization, "Bearer " + _credential);
            request.set(http::field::content_type, "application/json");
            request.body() = operation.body;
            request.prepare_payload();
            http::write(*_stream, request);
            http::response<http::string_body> response;
            http::read(*_stream, _buffer, response);
            if (!response.keep_alive()) _stream.reset();
            return response.result_int();
        } catch (const std::exception&) {
            _stream.reset();
            return 0;
        }
    }

private:
    void Connect() {
        _stream.emplace(_io, _tls);
        SSL_set_tlsext_host_name(_stream->native_handle(), "localhost");
        _stream->set_verify_callback(ssl::host_name_verification("localhost"));
        beast::get_lowest_layer(*_stream).open(tcp::v4());
        beast::get_lowest_layer(*_stream).bind(tcp::endpoint(_source, 0));
        beast::get_lowest_layer(*_stream).connect(
            tcp::endpoint(asio::ip::address_v4::loopback(), _port));
        beast::get_lowest_layer(*_stream).set_option(tcp::no_delay(true));
        // A server that never answers fails the request, as the game's would, rather than the
        // bench.
        const timeval patience{.tv_sec = 10, .tv_usec = 0};
        setsockopt(beast::get_lowest_layer(*_stream).native_handle(), SOL_SOCKET, SO_RCVTIMEO,
                   &patience, sizeof patience);
        _stream->handshake(ssl::stream_base::client);
        _buffer.clear();
    }

    asio::io_context _io;
    ssl::context& _tls;
    std::uint16_t _port;
    std::string _credential;
    asio::ip::address_v4 _source;
    std::optional<ssl::stream<tcp::socket>> _stream;
    beast::flat_buffer _buffer;
};

/// Of this process, in MB.
double ResidentMegabytes() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.starts_with("VmRSS:")) return std::atof(line.c_str() + 6) / 1024.0;
    }
    return 0.0;
}

struct Figures {
    double perSecond = 0.0;
    double p50 = 0.0;
    double p99 = 0.0;
    long failed = 0;
};

/// Servers that clients take in turn, as behind a balancer, and the accounts that they take in
/// turn.
struct Target {
    std::vector<std::uint16_t> ports;
    std::vector<std::string> credentials;
};

Figures Measure(ssl::context& tls, const Target& target, const Operation& operation,
                int clientCount, double seconds) {
    std::vector<std::vector<double>> latencies(clientCount);
    std::atomic<long> failed = 0;
    const auto end = Clock::now() + std::chrono::duration<double>(seconds);
    {
        std::vector<std::jthread> threads;
        for (int i = 0; i < clientCount; ++i) {
            threads.emplace_back([&, i] {
                Client client(tls, target.ports[i % target.ports.size()],
                              target.credentials[i % target.credentials.size()]);
                while (Clock::now() < end) {
                    const auto start = Clock::now();
                    const int status = client.Send(operation);
                    latencies[i].push_back(
                        std::chrono::duration<double>(Clock::now() - start).count());
                    if (status != 200) ++failed;
                }
            });
        }
    }
    std::vector<double> all;
    for (const auto& some : latencies)
        all.insert(all.end(), some.begin(), some.end());
    std::ranges::sort(all);
    if (all.empty()) return {};
    const auto at = [&](double fraction) {
        return 1000.0 *
               all[std::min(all.size() - 1, static_cast<std::size_t>(fraction * all.size()))];
    };
    return {static_cast<double>(all.size()) / seconds, at(0.5), at(0.99), failed.load()};
}

void PrintTable(ssl::context& tls, const Target& target, const Options& options) {
    fmt::print("  {:<8} {:>7} {:>9} {:>9} {:>9} {:>9}\n", "request", "clients", "per s", "p50 ms",
               "p99 ms", "not 200");
    for (const Operation& operation : Operations()) {
        for (const int count : options.clientCounts) {
            const Figures figures = Measure(tls, target, operation, count, options.seconds);
            fmt::print("  {:<8} {:>7} {:>9.0f} {:>9.1f} {:>9.1f} {:>9}\n", operation.name, count,
                       figures.perSecond, figures.p50, figures.p99, figures.failed);
            std::fflush(stdout);
        }
    }
}

/// Strangers that each hold one connection in a way of their own, on one thread, and open a new
/// one whenever the server closes theirs.
class Crowd {
public:
    enum class Kind { Idle, TrickleHeaders, TrickleBody, SlowReader };

    Crowd(ssl::context& tls, std::uint16_t port, Kind kind, int count)
        : _tls(tls), _port(port), _kind(kind) {
        for (int i = 0; i < count; ++i)
            _members.push_back(std::make_shared<Member>(*this, i));
        for (const auto& member : _members)
            member->Open();
        _thread = std::jthread([this] { _io.run(); });
    }
    ~Crowd() {
        _io.stop();
        _thread.join();
    }

private:
    struct Member : std::enable_shared_from_this<Member> {
        Member(Crowd& crowd, int index) : crowd(crowd), index(index), timer(crowd._io) {}

        void Open() {
            stream.emplace(crowd._io, crowd._tls);
            auto& socket = stream->next_layer();
            beast::error_code error;
            socket.open(tcp::v4(), error);
            if (crowd._kind == Kind::SlowReader) {
                socket.set_option(asio::socket_base::receive_buffer_size(8 << 10), error);
            }
            socket.bind(tcp::endpoint(StrangerAddress(index), 0), error);
            socket.async_connect(tcp::endpoint(asio::ip::address_v4::loopback(), crowd._port),
                                 [self = shared_from_this()](beast::error_code failure) {
                                     if (failure) return self->Retry();
                                     self->OnConnected();
                                 });
        }

        void OnConnected() {
            if (crowd._kind == Kind::Idle) {
                // Waits for the server to give up on it: a read that ends with the connection.
                return stream->next_layer().async_wait(
                    tcp::socket::wait_read,
                    [self = shared_from_this()](beast::error_code) { self->Retry(); });
            }
            stream->async_handshake(ssl::stream_base::client,
                                    [self = shared_from_this()](beast::error_code failure) {
                                        if (failure) return self->Retry();
                                        self->Begin();
                                    });
        }

        void Begin() {
            sent = 0;
            switch (crowd._kind) {
            case Kind::TrickleHeaders: script = "GET /api/list HTTP/1.1\r\nX-Slow: "; break;
            case Kind::TrickleBody:
                script = "POST /api/login HTTP/1.1\r\nContent-Length: 4000\r\n\r\n";
                return WriteAll(script, [](Member& self) {
                    self.script.clear();
                    self.Trickle();
                });
            case Kind::SlowReader:
                return WriteAll("GET /scenarios/Big HTTP/1.1\r\nHost: localhost\r\n\r\n",
                                [](Member& self) { self.ReadSlowly(); });
            case Kind::Idle: break;
            }
            Trickle();
        }

        template <class Then>
        void WriteAll(std::string bytes, Then then) {
            pending = std::move(bytes);
            asio::async_write(
                *stream, asio::buffer(pending),
                [self = shared_from_this(), then](beast::error_code failure, std::size_t) {
                    if (failure) return self->Retry();
                    then(*self);
                });
        }

        void Trickle() {
            const std::string byte = sent < script.size() ? script.substr(sent, 1) : "a";
            ++sent;
            WriteAll(byte, [](Member& self) {
                self.timer.expires_after(TrickleInterval);
                self.timer.async_wait([self = self.shared_from_this()](beast::error_code failure) {
                    if (!failure) self->Trickle();
                });
            });
        }

        void ReadSlowly() {
            stream->async_read_some(
                asio::buffer(buffer.data(), SlowReadBytesPerSecond / 4),
                [self = shared_from_this()](beast::error_code failure, std::size_t) {
                    if (failure) return self->Retry();
                    self->timer.expires_after(250ms);
                    self->timer.async_wait([self](beast::error_code error) {
                        if (!error) self->ReadSlowly();
                    });
                });
        }

        void Retry() {
            timer.expires_after(100ms);
            timer.async_wait([self = shared_from_this()](beast::error_code failure) {
                if (!failure) self->Open();
            });
        }

        Crowd& crowd;
        const int index;
        asio::steady_timer timer;
        std::optional<ssl::stream<tcp::socket>> stream;
        std::string script;
        std::string pending;
        std::size_t sent = 0;
        std::array<char, 8 << 10> buffer{};
    };

    asio::io_context _io;
    ssl::context& _tls;
    std::uint16_t _port;
    Kind _kind;
    std::vector<std::shared_ptr<Member>> _members;
    std::jthread _thread;
};

/// Strangers that each post a wrong password for one author once an `interval`, from threads of
/// their own, so many to an address.
class Guessers {
public:
    Guessers(ssl::context& tls, std::uint16_t port, int count, int perAddress,
             Clock::duration interval) {
        for (int i = 0; i < count; ++i) {
            const auto address =
                asio::ip::address_v4(0x7f000100u + static_cast<unsigned>(i / perAddress));
            _threads.emplace_back([&tls, port, i, address, interval](const std::stop_token& stop) {
                Client client(tls, port, NewCredential(), address);
                const Operation guess{
                    "guess", http::verb::post, "/api/login",
                    Json::Object({{"Name", "Bench"}, {"Password", fmt::format("guess-{}", i)}})
                        .Dump()};
                for (auto next = Clock::now(); !stop.stop_requested(); next += interval) {
                    client.Send(guess);
                    std::this_thread::sleep_until(next);
                }
            });
        }
    }

    ~Guessers() {
        // All at once: each stops only after its second is out.
        for (std::jthread& thread : _threads)
            thread.request_stop();
    }

private:
    std::vector<std::jthread> _threads;
};

/// Plain connections that say nothing and open again as soon as the server closes them, for so
/// long.
void RunSilentCrowd(std::uint16_t port, int offset, double seconds) {
    server::RaiseOpenFileLimit();
    asio::io_context io;
    const tcp::endpoint target(asio::ip::address_v4::loopback(), port);
    std::vector<std::unique_ptr<tcp::socket>> sockets;
    std::function<void(std::size_t)> open = [&](std::size_t index) {
        auto& socket = sockets[index];
        socket = std::make_unique<tcp::socket>(io);
        beast::error_code error;
        socket->open(tcp::v4(), error);
        const auto source = asio::ip::address_v4(
            SilentFirstAddress + static_cast<std::uint32_t>(offset + index / SilentPerAddress));
        socket->bind(tcp::endpoint(source, 0), error);
        socket->async_connect(target, [&, index](beast::error_code failure) {
            if (failure) return open(index);
            // Ends with the connection.
            sockets[index]->async_wait(tcp::socket::wait_read,
                                       [&, index](beast::error_code) { open(index); });
        });
    };
    sockets.resize(SilentPerProcess);
    for (std::size_t i = 0; i < sockets.size(); ++i)
        open(i);
    io.run_for(std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::duration<double>(seconds)));
}

/// Tells how a player at another address fares while the silent crowd holds the server's files.
void MeasureSilentCrowd(ssl::context& tls, std::uint16_t port, const std::string& credential) {
    const double before = ResidentMegabytes();
    constexpr double CrowdSeconds = 60.0;
    std::vector<pid_t> crowd;
    for (int i = 0; i < SilentCrowdProcessCount; ++i) {
        const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
        std::vector<std::string> words = {self,
                                          "--silent-port",
                                          std::to_string(port),
                                          "--silent-offset",
                                          std::to_string(i * SilentAddressesPerProcess),
                                          "--silent-seconds",
                                          std::to_string(CrowdSeconds)};
        std::vector<char*> arguments;
        for (std::string& word : words)
            arguments.push_back(word.data());
        arguments.push_back(nullptr);
        pid_t process = 0;
        if (posix_spawn(&process, arguments[0], nullptr, nullptr, arguments.data(), environ) == 0)
            crowd.push_back(process);
    }
    // Until the crowd has filled what it can.
    std::this_thread::sleep_for(10s);
    const Operation details = Operations().front();
    std::vector<double> latencies;
    int answered = 0;
    double peak = ResidentMegabytes();
    {
        std::optional<Client> player;
        player.emplace(tls, port, credential, SilentPlayerAddress);
        const auto end = Clock::now() + std::chrono::duration<double>(CrowdSeconds - 20.0);
        for (int i = 0; i < SilentPlayerRequests && Clock::now() < end; ++i) {
            const auto start = Clock::now();
            answered += player->Send(details) == 200;
            latencies.push_back(std::chrono::duration<double>(Clock::now() - start).count());
            peak = std::max(peak, ResidentMegabytes());
            // A connection of its own for each, so that each must find room anew.
            player.emplace(tls, port, credential, SilentPlayerAddress);
        }
    }
    for (const pid_t process : crowd) {
        kill(process, SIGTERM);
        waitpid(process, nullptr, 0);
    }
    std::this_thread::sleep_for(3s);
    std::ranges::sort(latencies);
    const double p99 =
        latencies.empty()
            ? 0.0
            : 1000.0 * latencies[std::min(latencies.size() - 1, latencies.size() * 99 / 100)];
    fmt::print("\nWith {} silent plain connections from {} addresses, opening again when closed:\n",
               SilentCrowdProcessCount * SilentPerProcess,
               SilentCrowdProcessCount * SilentAddressesPerProcess);
    fmt::print("  player's details: {} of {} answered 200, p99 {:.1f} ms\n", answered,
               latencies.size(), p99);
    fmt::print("  resident memory: {:.0f} MB before, {:.0f} MB at most, {:.0f} MB after\n", before,
               peak, ResidentMegabytes());
}

void MeasureManyGuessers(ssl::context& tls, std::uint16_t port, const std::string& credential,
                         const Options& options) {
    // 6.7 guesses a second in all, each address far under its own limits.
    const Guessers guessers(tls, port, 100, 1, 15s);
    std::this_thread::sleep_for(2s);
    fmt::print("\nWith 100 addresses each guessing the author's password once in 15 s:\n");
    PrintTable(tls, {{port}, {credential}}, options);
}

void Shelve(const std::filesystem::path& folder) {
    std::filesystem::create_directories(folder);
    static std::string payload(BundleSize, '\0');
    std::mt19937 random(7);
    for (char& byte : payload)
        byte = static_cast<char>(random());
    static const std::string manifest = R"({"Title":"Big"})";
    zip_t* const zip =
        zip_open((folder / "big.scenario").c_str(), ZIP_CREATE | ZIP_TRUNCATE, nullptr);
    zip_file_add(zip, "manifest.json", zip_source_buffer(zip, manifest.data(), manifest.size(), 0),
                 0);
    const auto entry =
        zip_file_add(zip, "payload", zip_source_buffer(zip, payload.data(), payload.size(), 0), 0);
    zip_set_file_compression(zip, static_cast<zip_uint64_t>(entry), ZIP_CM_STORE, 0);
    zip_close(zip);
}

/// Fills the board whose rows `top` and `around` read, as a popular scenario's would be; returns
/// the players' credentials.
std::vector<std::string> Seed(const server::Store& store) {
    server::AccountService accounts(store);
    std::vector<std::string> credentials;
    for (int i = 0; i < SeededPlayerCount; ++i) {
        const std::string& credential = credentials.emplace_back(NewCredential());
        const std::string address = fmt::format("seed{}", i);
        accounts.Handle("authenticate", credential,
                        server::RequestBody::Parse(
                            Json::Object({{"displayName", fmt::format("Player {}", i)}}).Dump()),
                        address);
        accounts.Handle("event", credential,
                        server::RequestBody::Parse(
                            Json::Object({{"key", "HillSoloScore"},
                                          {"attributes",
                                           Json::Object({{"XpEarned", i % 500}, {"XpTotal", i}})}})
                                .Dump()),
                        address);
    }
    return credentials;
}

/// VACUUM runs outside any transaction, where the store never sends a statement.
void Vacuum(const std::string& uri) {
    const std::unique_ptr<PGconn, decltype(&PQfinish)> connection(PQconnectdb(uri.c_str()),
                                                                  &PQfinish);
    const std::unique_ptr<PGresult, decltype(&PQclear)> result(
        PQexec(connection.get(), "VACUUM ANALYZE"), &PQclear);
    if (PQresultStatus(result.get()) != PGRES_COMMAND_OK)
        throw engine::Error("VACUUM: {}", PQerrorMessage(connection.get()));
}

/// Seeds the store's board; returns the credentials of the players on it.
std::vector<std::string> Prepare(const server::Store& store) {
    std::vector<std::string> credentials = Seed(store);
    // As a table changes, PostgreSQL gathers by itself the statistics that it plans by and notes
    // the pages whose rows every transaction sees, which an index alone may then answer for. A
    // board long in use has both; this one is measured as soon as it is seeded.
    if (!store.postgresqlUri.empty()) Vacuum(store.postgresqlUri);
    return credentials;
}

server::WebSettings Settings(const server::Store& store, const std::filesystem::path& bundles,
                             const server::Certificate& certificate) {
    return {.dataFolder = store.folder,
            .postgresqlUri = store.postgresqlUri,
            .bundleFolders = {bundles},
            .certificate = certificate,
            .networkThreadCount = NetworkThreadCount,
            .workerThreadCount =
                store.postgresqlUri.empty() ? WorkerThreadCount : RemoteWorkerThreadCount,
            .hashThreadCount = HashThreadCount};
}

void Register(ssl::context& tls, const Target& target) {
    Client(tls, target.ports.front(), target.credentials.front())
        .Send({"register", http::verb::post, "/api/register",
               Json::Object({{"Name", "Bench"}, {"Password", "tiger-tank"}}).Dump()});
}

ssl::context TrustOnly(const server::Certificate& certificate) {
    ssl::context tls(ssl::context::tls_client);
    tls.load_verify_file(certificate.certificateFile.string());
    tls.set_verify_mode(ssl::verify_peer);
    return tls;
}

/// Holds the calling thread, and the threads that it starts from then on, to `count` cores from
/// `first`.
void KeepToCores(int first, int count) {
    cpu_set_t cores;
    CPU_ZERO(&cores);
    for (int core = first; core < first + count; ++core)
        CPU_SET(core, &cores);
    if (sched_setaffinity(0, sizeof cores, &cores) != 0)
        throw engine::Error("Cannot keep to cores {} to {}", first, first + count - 1);
}

/// A compared server in a process of its own, kept to cores of its own as if on a machine of its
/// own, so that a second server brings what a second machine would. It lives while this does.
class ServerProcess {
public:
    ServerProcess(const server::Store& store, int firstCore, const std::filesystem::path& bundles,
                  const std::filesystem::path& certificate) {
        std::vector<std::string> words = {std::filesystem::read_symlink("/proc/self/exe").string(),
                                          "--serve",
                                          store.folder.string(),
                                          "--serve-core",
                                          std::to_string(firstCore),
                                          "--serve-bundles",
                                          bundles.string(),
                                          "--serve-certificate",
                                          certificate.string()};
        if (!store.postgresqlUri.empty()) {
            words.insert(words.end(), {"--database", store.postgresqlUri});
        }
        std::vector<char*> arguments;
        for (std::string& word : words)
            arguments.push_back(word.data());
        arguments.push_back(nullptr);
        int input[2];
        int output[2];
        // A child holds no end but as its own input or output, so that it sees its input end.
        if (pipe2(input, O_CLOEXEC) != 0 || pipe2(output, O_CLOEXEC) != 0)
            throw engine::Error("Cannot make pipes");
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, input[0], STDIN_FILENO);
        posix_spawn_file_actions_adddup2(&actions, output[1], STDOUT_FILENO);
        const bool isStarted =
            posix_spawn(&_process, arguments[0], &actions, nullptr, arguments.data(), environ) == 0;
        posix_spawn_file_actions_destroy(&actions);
        close(input[0]);
        close(output[1]);
        _input = input[1];
        // It tells its port once it listens, or ends.
        std::string line;
        for (char c = 0; isStarted && read(output[0], &c, 1) == 1 && c != '\n';)
            line += c;
        close(output[0]);
        _port = static_cast<std::uint16_t>(std::atoi(line.c_str()));
        if (_port == 0) {
            Stop();
            throw engine::Error("A server for {} did not start", server::Describe(store));
        }
    }
    ~ServerProcess() { Stop(); }
    ServerProcess(const ServerProcess&) = delete;
    ServerProcess& operator=(const ServerProcess&) = delete;

    std::uint16_t Port() const { return _port; }

private:
    void Stop() {
        // It ends when its input does.
        if (_input >= 0) close(_input);
        _input = -1;
        if (_process > 0) waitpid(_process, nullptr, 0);
        _process = 0;
    }

    pid_t _process = 0;
    int _input = -1;
    std::uint16_t _port = 0;
};

/// In a compared server's process: serves until its input ends.
void Serve(const Options& options) {
    KeepToCores(options.serveCore, ServerCoreCount);
    server::RaiseOpenFileLimit();
    const server::Store store{options.serveFolder, options.database};
    const server::WebServer web(Settings(
        store, options.serveBundles, server::Certificate::SelfSigned(options.serveCertificate)));
    fmt::print("{}\n", web.Port());
    std::fflush(stdout);
    for (char c = 0; read(STDIN_FILENO, &c, 1) == 1;) {
    }
}

/// Each figure on the three in turn, a few times over, so that the machine's other work moves
/// them alike.
void Compare(const Options& options) {
    if (options.database.empty()) throw engine::Error("--compare needs --database");
    const int coreCount = static_cast<int>(std::thread::hardware_concurrency());
    if (coreCount < 2 * ServerCoreCount + ClientCoreCount) {
        throw engine::Error(
            "--compare gives two servers {} cores each and the clients at least {}, "
            "and this machine has {}",
            ServerCoreCount, ClientCoreCount, coreCount);
    }
    const engine::TemporaryFolder folder;
    Shelve(folder / "bundles");
    const server::Store sqlite{folder / "sqlite", ""};
    const server::Store postgresql[] = {{folder / "postgresql1", options.database},
                                        {folder / "postgresql2", options.database}};
    fmt::print("Keeping the accounts in {} and in {}\n", server::Describe(sqlite),
               server::Describe(postgresql[0]));
    // Each client is a player of its own, as a hundred players would be.
    const std::vector<std::string> players[] = {Prepare(sqlite), Prepare(postgresql[0])};
    const auto certificate = server::Certificate::SelfSigned(folder / "tls");
    // Measured in turn, SQLite and the first server on PostgreSQL take the same cores.
    const ServerProcess onSqlite(sqlite, 0, folder / "bundles", folder / "tls");
    const ServerProcess first(postgresql[0], 0, folder / "bundles", folder / "tls");
    const ServerProcess second(postgresql[1], ServerCoreCount, folder / "bundles", folder / "tls");
    KeepToCores(2 * ServerCoreCount, coreCount - 2 * ServerCoreCount);
    fmt::print("Each server keeps to {} cores of its own, and the clients to the other {}\n",
               ServerCoreCount, coreCount - 2 * ServerCoreCount);
    ssl::context tls = TrustOnly(certificate);
    const Target targets[] = {{{onSqlite.Port()}, players[0]},
                              {{first.Port()}, players[1]},
                              {{first.Port(), second.Port()}, players[1]}};
    Register(tls, targets[0]);
    Register(tls, targets[1]);

    fmt::print("\nRequests a second, {} players on the board:\n", SeededPlayerCount);
    fmt::print("  {:<8} {:>7} {:>9} {:>11} {:>10} {:>10} {:>6} {:>8}\n", "request", "clients",
               "SQLite", "PostgreSQL", "2 servers", "PG/SQLite", "2/1", "not 200");
    for (const Operation& operation : Operations()) {
        for (const int count : options.clientCounts) {
            std::vector<Figures> figures(std::size(targets));
            for (int round = 0; round < CompareRounds; ++round) {
                for (std::size_t i = 0; i < figures.size(); ++i) {
                    const Figures measured =
                        Measure(tls, targets[i], operation, count, options.seconds / CompareRounds);
                    figures[i].perSecond += measured.perSecond / CompareRounds;
                    figures[i].failed += measured.failed;
                }
            }
            fmt::print("  {:<8} {:>7} {:>9.0f} {:>11.0f} {:>10.0f} {:>10.2f} {:>6.2f} {:>8}\n",
                       operation.name, count, figures[0].perSecond, figures[1].perSecond,
                       figures[2].perSecond, figures[1].perSecond / figures[0].perSecond,
                       figures[2].perSecond / figures[1].perSecond,
                       figures[0].failed + figures[1].failed + figures[2].failed);
            std::fflush(stdout);
        }
    }
}

void Run(const Options& options) {
    const engine::TemporaryFolder folder;
    fmt::print("Files open at once: up to {}\n", server::RaiseOpenFileLimit());
    Shelve(folder / "bundles");
    const server::Store store{folder / "data", options.database};
    fmt::print("Keeping the accounts in {}\n", server::Describe(store));
    // All clients are one player, whose rows every request meets.
    const std::string credential = Prepare(store).back();
    const auto certificate = server::Certificate::SelfSigned(folder / "data");
    const server::WebServer web(Settings(store, folder / "bundles", certificate));
    ssl::context tls = TrustOnly(certificate);
    const Target target{{web.Port()}, {credential}};
    Register(tls, target);

    if (options.only == "crowd") return MeasureSilentCrowd(tls, web.Port(), credential);
    if (options.only == "guessers")
        return MeasureManyGuessers(tls, web.Port(), credential, options);
    fmt::print("\nUnloaded, {} players on the board:\n", SeededPlayerCount);
    PrintTable(tls, target, options);

    using Kind = Crowd::Kind;
    const std::pair<const char*, std::vector<std::pair<Kind, int>>> abuses[] = {
        {"1000 connections that never handshake", {{Kind::Idle, StrangerCount}}},
        {"1000 connections that send their headers a byte every 2 s",
         {{Kind::TrickleHeaders, StrangerCount}}},
        {"1000 connections that send a declared 4000-byte body a byte every 2 s",
         {{Kind::TrickleBody, StrangerCount}}},
        {"100 clients that read the 12 MB bundle at 8 KB/s", {{Kind::SlowReader, SlowReaderCount}}},
        {"all four of these at once",
         {{Kind::Idle, StrangerCount},
          {Kind::TrickleHeaders, StrangerCount},
          {Kind::TrickleBody, StrangerCount},
          {Kind::SlowReader, SlowReaderCount}}},
    };
    for (const auto& [what, crowds] : abuses) {
        std::vector<std::unique_ptr<Crowd>> present;
        for (const auto& [kind, count] : crowds) {
            present.push_back(std::make_unique<Crowd>(tls, web.Port(), kind, count));
        }
        std::this_thread::sleep_for(3s);
        fmt::print("\nWith {}:\n", what);
        PrintTable(tls, target, options);
        const double during = ResidentMegabytes();
        present.clear();
        std::this_thread::sleep_for(2s);
        fmt::print(
            "  resident memory, their own ends included: {:.0f} MB with them, {:.0f} MB after\n",
            during, ResidentMegabytes());
    }
    {
        const Guessers guessers(tls, web.Port(), GuesserCount, StrangersPerAddress, 1s);
        std::this_thread::sleep_for(2s);
        fmt::print("\nWith {} strangers each guessing the author's password once a second:\n",
                   GuesserCount);
        PrintTable(tls, target, options);
    }
    MeasureManyGuessers(tls, web.Port(), credential, options);
    MeasureSilentCrowd(tls, web.Port(), credential);
}

} // namespace

int main(int argc, char** argv) {
    CLI::App app("Measures zelkova-server's web services on loopback, unloaded and under abuse");
    Options options;
    app.add_option("--seconds", options.seconds, "How long each figure is measured");
    app.add_option("--clients", options.clientCounts, "The numbers of clients to measure with");
    app.add_option("--database", options.database,
                   "An empty PostgreSQL database, as zelkova-server takes it, in place of SQLite");
    app.add_option("--only", options.only,
                   "Measure only the silent crowd or the guessers from 100 addresses")
        ->check(CLI::IsMember({"crowd", "guessers"}));
    app.add_flag("--compare", options.isComparing,
                 "Only the unloaded requests on SQLite, on --database behind one server and "
                 "behind two, side by side");
    app.add_option("--silent-port", options.silentPort)->group("");
    app.add_option("--silent-offset", options.silentOffset)->group("");
    app.add_option("--silent-seconds", options.silentSeconds)->group("");
    app.add_option("--serve", options.serveFolder)->group("");
    app.add_option("--serve-core", options.serveCore)->group("");
    app.add_option("--serve-bundles", options.serveBundles)->group("");
    app.add_option("--serve-certificate", options.serveCertificate)->group("");
    try {
        app.parse(argc, argv);
        if (options.silentPort != 0) {
            RunSilentCrowd(options.silentPort, options.silentOffset, options.silentSeconds);
        } else if (!options.serveFolder.empty()) {
            Serve(options);
        } else if (options.isComparing) {
            Compare(options);
        } else {
            Run(options);
        }
        return EXIT_SUCCESS;
    } catch (const CLI::ParseError& error) {
        return app.exit(error);
    } catch (const std::exception& error) {
        fmt::print(stderr, "{}\n", error.what());
        return EXIT_FAILURE;
    }
}
