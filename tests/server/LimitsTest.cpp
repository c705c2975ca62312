#include "engine/core/Crypto.h"
#include "engine/core/Text.h"
#include "engine/services/DeviceSecret.h"
#include "server/Database.h"
#include "server/Device.h"
#include "server/StoreTest.h"
#include "server/Throttle.h"
#include "support/LogCapture.h"

#include <arpa/inet.h>
#include <gmock/gmock.h>
#include <poll.h>
#include <sys/socket.h>
#include <time.h>
#include <unistd.h>
#include <zip.h>

#include <random>
#include <regex>
#include <sstream>

namespace {

namespace Files = engine::Files;
using engine::Json;
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
using testing::HasSubstr;

/// However busy the machine, an answer later than this is the server's fault.
constexpr auto Patience = 5s;

/// A raw TCP connection, from a loopback address of its own, as a stranger makes it.
class Stranger {
public:
    Stranger(std::uint16_t port, int source, int receiveBuffer = 0)
        : _descriptor(socket(AF_INET, SOCK_STREAM, 0)) {
        if (receiveBuffer > 0) {
            setsockopt(_descriptor, SOL_SOCKET, SO_RCVBUF, &receiveBuffer, sizeof receiveBuffer);
        }
        sockaddr_in from{.sin_family = AF_INET};
        from.sin_addr.s_addr = htonl(0x7f000000 | static_cast<std::uint32_t>(source));
        bind(_descriptor, reinterpret_cast<const sockaddr*>(&from), sizeof from);
        sockaddr_in to{.sin_family = AF_INET, .sin_port = htons(port)};
        to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (connect(_descriptor, reinterpret_cast<const sockaddr*>(&to), sizeof to) != 0) {
            throw std::runtime_error("Cannot connect");
        }
    }
    ~Stranger() { close(_descriptor); }
    Stranger(const Stranger&) = delete;
    Stranger& operator=(const Stranger&) = delete;

    void Send(std::string_view bytes) const {
        send(_descriptor, bytes.data(), bytes.size(), MSG_NOSIGNAL);
    }

    /// All that comes until the server closes, or at most `limit`; none when it stays open.
    std::optional<std::string> ReadToClose(std::chrono::milliseconds limit = 10s) const {
        std::string bytes;
        const auto deadline = Clock::now() + limit;
        while (Clock::now() < deadline) {
            pollfd ready{.fd = _descriptor, .events = POLLIN};
            if (poll(&ready, 1, 50) <= 0) continue;
            char buffer[65536];
            const ssize_t size = recv(_descriptor, buffer, sizeof buffer, 0);
            if (size <= 0) return bytes;
            bytes.append(buffer, static_cast<std::size_t>(size));
        }
        return std::nullopt;
    }

private:
    int _descriptor;
};

/// Silent plain connections, as many from each address of theirs, from a thread that opens each
/// again as soon as the server closes it, until this goes.
class SilentCrowd {
public:
    SilentCrowd(std::uint16_t port, int count, int perAddress, int firstSource)
        : _port(port), _descriptors(static_cast<std::size_t>(count), -1) {
        _thread = std::jthread([this, perAddress, firstSource](const std::stop_token& stop) {
            for (std::size_t i = 0; i < _descriptors.size(); ++i)
                Open(i, firstSource + static_cast<int>(i) / perAddress);
            std::vector<pollfd> ready(_descriptors.size());
            while (!stop.stop_requested()) {
                for (std::size_t i = 0; i < ready.size(); ++i)
                    ready[i] = {.fd = _descriptors[i], .events = POLLIN};
                if (poll(ready.data(), ready.size(), 10) <= 0) continue;
                for (std::size_t i = 0; i < ready.size(); ++i) {
                    if (ready[i].revents == 0) continue;
                    close(_descriptors[i]);
                    ++_reopened;
                    Open(i, firstSource + static_cast<int>(i) / perAddress);
                }
            }
            for (const int descriptor : _descriptors)
                close(descriptor);
        });
    }

    /// How often the server closed one.
    int Reopened() const { return _reopened; }

private:
    void Open(std::size_t index, int source) {
        const int descriptor = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
        sockaddr_in from{.sin_family = AF_INET};
        from.sin_addr.s_addr = htonl(0x7f000000 | static_cast<std::uint32_t>(source));
        bind(descriptor, reinterpret_cast<const sockaddr*>(&from), sizeof from);
        sockaddr_in to{.sin_family = AF_INET, .sin_port = htons(_port)};
        to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        connect(descriptor, reinterpret_cast<const sockaddr*>(&to), sizeof to);
        _descriptors[index] = descriptor;
    }

    const std::uint16_t _port;
    std::vector<int> _descriptors;
    std::atomic<int> _reopened = 0;
    std::jthread _thread;
};

/// Of this process, which holds the server.
std::size_t ResidentBytes() {
    std::istringstream status(Files::Read("/proc/self/status"));
    for (std::string line; std::getline(status, line);) {
        if (line.starts_with("VmRSS:")) return std::stoul(line.substr(6)) << 10;
    }
    return 0;
}

/// Makes every stranger's address its own, many to an address, as a crowd of machines would.
int Source(int index, int perAddress = 16) {
    return 0x000100 + index / perAddress;
}

std::string Repeated(std::string_view text, int count) {
    std::string repeated;
    for (int i = 0; i < count; ++i)
        repeated += text;
    return repeated;
}

bool Contains(const std::string& text, const char* pattern) {
    return std::regex_search(text, std::regex(pattern));
}

/// The seconds that one request took.
template <class Request>
double Timed(Request request) {
    const auto start = Clock::now();
    request();
    return std::chrono::duration<double>(Clock::now() - start).count();
}

/// Every limit is tested through this one server, so that each store can be put behind it.
class LimitsTest : public support::StoreTest {
protected:
    LimitsTest() { server::RaiseOpenFileLimit(); }

    void Start(server::WebLimits limits = {}, bool isSecure = false) {
        service.reset();
        std::optional<server::Certificate> certificate;
        if (isSecure) certificate = server::Certificate::SelfSigned(folder / "tls");
        service = std::make_unique<server::WebServer>(
            server::WebSettings{.dataFolder = folder / "server",
                                .postgresqlUri = Uri(),
                                .bundleFolders = {folder / "bundles"},
                                .certificate = certificate,
                                .limits = limits});
        caFile = isSecure ? folder / "tls/certificate.pem" : std::filesystem::path();
        url = isSecure ? fmt::format("https://localhost:{}", service->Port()) : service->LocalUrl();
    }

    /// Runs statements on the tables of a service while the server is stopped, as one made before
    /// would have left them.
    void Alter(std::string_view tables, std::initializer_list<const char*> statements) {
        service.reset();
        const auto database = server::Database::Open(Store(), tables);
        for (const char* statement : statements)
            database->Execute(statement);
    }

    support::Device Player(const std::string& name) const {
        return {url, folder / "devices" / name, caFile};
    }

    std::shared_ptr<engine::HttpRequest> Post(support::Device& device, std::string_view path,
                                              const Json& body) const {
        return device.Fetch(
            {.url = url + std::string(path), .method = "POST", .body = body.Dump()});
    }

    Json Author(support::Device& device, std::string_view path, std::string_view name,
                std::string_view password = "tiger-tank") const {
        const auto request =
            Post(device, path, Json::Object({{"Name", name}, {"Password", password}}));
        EXPECT_EQ(request->StatusCode(), 200) << name << request->Text();
        return Json::Parse(request->Text(), path);
    }

    /// A bundle of incompressible bytes.
    void Shelve(std::string_view title, std::size_t size) const {
        Files::CreateFolders(folder / "bundles");
        const auto file = folder / "bundles" / fmt::format("{}.scenario", title);
        std::string payload(size, '\0');
        std::mt19937 random(7);
        for (char& byte : payload)
            byte = static_cast<char>(random());
        const std::string manifest = Json::Object({{"Title", title}}).Dump();
        zip_t* const zip = zip_open(file.c_str(), ZIP_CREATE | ZIP_TRUNCATE, nullptr);
        zip_file_add(zip, "manifest.json",
                     zip_source_buffer(zip, manifest.data(), manifest.size(), 0), 0);
        const auto entry = zip_file_add(
            zip, "payload", zip_source_buffer(zip, payload.data(), payload.size(), 0), 0);
        zip_set_file_compression(zip, static_cast<zip_uint64_t>(entry), ZIP_CM_STORE, 0);
        zip_close(zip);
    }

    /// Someone else asks for the list and a player for the account, while the abuse goes on.
    void ExpectOthersAnswered() const {
        support::Device other = Player("other");
        std::shared_ptr<engine::HttpRequest> list;
        EXPECT_LT(Timed([&] { list = other.Fetch({url + "/api/list"}); }), Patience.count());
        EXPECT_EQ(list->StatusCode(), 200) << list->Error();
        EXPECT_LT(Timed([&] { EXPECT_EQ(other.Authenticate("Other").errors, ""); }),
                  Patience.count());
    }

    std::unique_ptr<server::WebServer> service;
    std::filesystem::path caFile;
    std::string url;
};
RUN_ON_BOTH_STORES(LimitsTest);

/// The limits that hold before a request reaches a store.
class ConnectionLimitsTest : public LimitsTest {};
INSTANTIATE_TEST_SUITE_P(, ConnectionLimitsTest, testing::Values(support::StoreKind::Sqlite),
                         &support::StoreName);

TEST_P(ConnectionLimitsTest, ConnectionsThatNeverHandshakeDelayNoOneElse) {
    Start({}, true);
    std::vector<std::unique_ptr<Stranger>> idle;
    for (int i = 0; i < 1000; ++i)
        idle.push_back(std::make_unique<Stranger>(service->Port(), Source(i)));
    ExpectOthersAnswered();
}

TEST_P(ConnectionLimitsTest, SilentConnectionsCostLittleAndTheOldestMakeRoomForANewcomer) {
    Start({.connections = 2000}, true);
    support::Device player = Player("player");
    ASSERT_EQ(player.Authenticate("Player").errors, "");
    const std::size_t before = ResidentBytes();
    std::size_t peak = before;
    std::map<int, int> statuses;
    {
        // More than the server holds, from 24 addresses, each under its own limit.
        SilentCrowd crowd(service->Port(), 3000, 125, 0x0100);
        ASSERT_TRUE(support::WaitUntil([&] { return crowd.Reopened() >= 1000; }));
        for (int i = 0; i < 100; ++i) {
            support::Device fresh = Player("player");
            const auto request = fresh.Fetch({url + "/api/list"});
            ++statuses[request->StatusCode()];
            peak = std::max(peak, ResidentBytes());
        }
        EXPECT_GE(statuses[200], 99) << testing::PrintToString(statuses);
    }
    // A silent connection holds its socket and less than a kilobyte; with TLS under way, one
    // holds 65 KB.
    EXPECT_LT(peak, before + 2000 * (8 << 10)) << before << " " << peak;
    ASSERT_TRUE(support::WaitUntil([&] { return ResidentBytes() < before + (8 << 20); }))
        << before << " " << ResidentBytes();
    EXPECT_EQ(player.Authenticate("Player").errors, "");
}

TEST_P(ConnectionLimitsTest, ConnectionsThatBeganARequestAreFewAndTheOldestMakeRoom) {
    Start({.headerDeadline = 60s, .speakingConnections = 20});
    // From addresses of their own, each begins its headers and stops.
    std::vector<std::unique_ptr<Stranger>> strangers;
    for (int i = 0; i < 40; ++i) {
        strangers.push_back(std::make_unique<Stranger>(service->Port(), Source(i, 1)));
        strangers.back()->Send("GET /api/list HTTP/1.1\r\n");
    }
    std::vector<bool> isClosed(strangers.size());
    const auto deadline = Clock::now() + Patience;
    while (std::ranges::count(isClosed, true) < 20 && Clock::now() < deadline) {
        for (std::size_t i = 0; i < strangers.size(); ++i) {
            if (!isClosed[i]) isClosed[i] = strangers[i]->ReadToClose(10ms).has_value();
        }
    }
    EXPECT_EQ(std::ranges::count(isClosed, true), 20);
    EXPECT_EQ(strangers.back()->ReadToClose(100ms), std::nullopt) << "the newest is kept";
    ExpectOthersAnswered();
}

TEST_P(ConnectionLimitsTest, TricklingAndSlowReadingClientsDelayNoOneElse) {
    Shelve("Big", 12 << 20);
    Start();
    std::vector<std::unique_ptr<Stranger>> strangers;
    for (int i = 0; i < 300; ++i) {
        strangers.push_back(std::make_unique<Stranger>(service->Port(), Source(i)));
    }
    for (int i = 1; i < 300; i += 2) {
        strangers[i]->Send("POST /api/login HTTP/1.1\r\nContent-Length: 4000\r\n\r\n");
    }
    for (int i = 0; i < 100; ++i) {
        auto reader = std::make_unique<Stranger>(service->Port(), Source(300 + i), 4096);
        reader->Send("GET /scenarios/Big HTTP/1.1\r\n\r\n");
        strangers.push_back(std::move(reader));
    }
    // Half of them trickle headers, half a body, a byte each a tenth of a second.
    std::jthread trickle([&](const std::stop_token& stop) {
        constexpr std::string_view Start = "GET /api/list?";
        for (std::size_t sent = 0; !stop.stop_requested(); ++sent) {
            for (std::size_t i = 0; i < 300; ++i) {
                const bool isHeader = i % 2 == 0 && sent < Start.size();
                strangers[i]->Send(isHeader ? Start.substr(sent, 1) : "a");
            }
            std::this_thread::sleep_for(100ms);
        }
    });
    std::this_thread::sleep_for(300ms);
    ExpectOthersAnswered();
}

TEST_P(ConnectionLimitsTest, DeadlinesCloseSlowClientsAndOneAddressHoldsFewConnections) {
    Shelve("Big", 12 << 20);
    Start({.headerDeadline = 300ms,
           .bodyDeadline = 300ms,
           .minDownloadBytesPerSecond = 10 << 20,
           .connectionsPerAddress = 3});
    const Stranger idle(service->Port(), 2);
    const Stranger trickling(service->Port(), 2);
    const Stranger body(service->Port(), 2);
    const Stranger refused(service->Port(), 2);
    EXPECT_THAT(refused.ReadToClose(), testing::Optional(std::string()));

    body.Send("POST /api/login HTTP/1.1\r\nContent-Length: 100\r\n\r\n{");
    for (int i = 0; i < 5; ++i) {
        trickling.Send("G");
        std::this_thread::sleep_for(100ms);
    }
    for (const Stranger* stranger : {&idle, &trickling, &body}) {
        EXPECT_THAT(stranger->ReadToClose(), testing::Optional(std::string()));
    }

    const Stranger reader(service->Port(), 3, 4096);
    reader.Send("GET /scenarios/Big HTTP/1.1\r\n\r\n");
    std::this_thread::sleep_for(1s);
    const auto bytes = reader.ReadToClose();
    ASSERT_TRUE(bytes.has_value());
    EXPECT_THAT(*bytes, HasSubstr("200 OK"));
    EXPECT_LT(bytes->size(), 12u << 20);

    // Each stranger that has gone frees its place.
    Stranger again(service->Port(), 2);
    again.Send("GET /api/list HTTP/1.1\r\nConnection: close\r\n\r\n");
    EXPECT_THAT(again.ReadToClose(), testing::Optional(HasSubstr("\"Scenarios\"")));
}

/// The store goes away under the server.
class OutageTest : public LimitsTest {};
INSTANTIATE_TEST_SUITE_P(, OutageTest, testing::Values(support::StoreKind::Postgresql),
                         &support::StoreName);

TEST_P(OutageTest, WhileTheStoreIsDownRequestsAreToldToComeBackAndTheOutageIsLoggedOnce) {
    Start();
    support::Device ann = Player("ann");
    ASSERT_EQ(ann.Authenticate("Ann Smith").errors, "");
    // A request refused without the store, such as one without a credential, is not one of these.
    const std::string credential = engine::LoadDeviceSecret(folder / "devices" / "ann");
    const support::LogCapture log;
    postgres->Stop();
    for (int i = 0; i < 20; ++i) {
        const Stranger client(service->Port(), 2 + i);
        const std::string body = R"({"Name":"Ann","Password":"tiger-tank"})";
        client.Send(fmt::format("POST {} HTTP/1.1\r\nConnection: close\r\nAuthorization: Bearer "
                                "{}\r\nContent-Length: {}\r\n\r\n{}",
                                i % 2 ? "/api/login" : "/api/player/details", credential,
                                body.size(), body));
        const std::string answer = client.ReadToClose(Patience).value_or("");
        EXPECT_THAT(answer, HasSubstr("HTTP/1.1 503")) << i;
        EXPECT_THAT(answer, testing::ContainsRegex("Retry-After: [1-9]")) << i;
        // Refused on its face, without the store, which it tells nothing of.
        const Stranger author(service->Port(), 40 + i);
        const std::string refused = R"({"Name":"Ann,Smith","Password":"tiger-tank"})";
        author.Send(fmt::format(
            "POST /api/register HTTP/1.1\r\nConnection: close\r\nContent-Length: {}\r\n\r\n{}",
            refused.size(), refused));
        EXPECT_THAT(author.ReadToClose(Patience).value_or(""), HasSubstr("comma")) << i;
    }
    EXPECT_THAT(ann.Score(5, 5).errors, HasSubstr("cannot reach its store"));
    postgres->Start();
    EXPECT_EQ(ann.Score(5, 5).errors, "");
    EXPECT_THAT(ann.Top(1), testing::ElementsAre("1 Ann Smith 5/5"));
    EXPECT_EQ(log.Problems().size(), 1u) << testing::PrintToString(log.Lines());
    EXPECT_EQ(log.Count("can be reached again"), 1);
}

TEST_P(LimitsTest, FailedLoginsAreLimitedWithoutDelayingOthers) {
    Start();
    support::Device ann = Player("ann");
    ASSERT_EQ(Author(ann, "/api/register", "Ann")["ErrorMessage"].AsText(), "");

    engine::HttpClient flood;
    std::vector<std::shared_ptr<engine::HttpRequest>> guesses;
    for (int i = 0; i < 300; ++i) {
        guesses.push_back(flood.Post(
            url + "/api/login",
            Json::Object({{"Name", "Ann"}, {"Password", fmt::format("guess-{}", i)}}).Dump()));
    }
    ExpectOthersAnswered();
    ASSERT_TRUE(support::WaitUntil([&] {
        flood.Pump();
        return !flood.IsBusy();
    }));
    std::map<int, int> statuses;
    for (const auto& guess : guesses)
        ++statuses[guess->StatusCode()];
    EXPECT_LE(statuses[200], 10);
    EXPECT_EQ(statuses[200] + statuses[429] + statuses[503], 300)
        << testing::PrintToString(statuses);

    // From the guesser's address even the right password waits, and is told for how long; from
    // the author's own it goes through at once, however long the guessing lasts.
    const auto login = [&](int source) {
        const Stranger author(service->Port(), source);
        const std::string body = R"({"Name":"Ann","Password":"tiger-tank"})";
        author.Send(fmt::format(
            "POST /api/login HTTP/1.1\r\nConnection: close\r\nContent-Length: {}\r\n\r\n{}",
            body.size(), body));
        return author.ReadToClose(Patience).value_or("");
    };
    const std::string fromGuesser = login(1);
    EXPECT_THAT(fromGuesser, HasSubstr("HTTP/1.1 429"));
    EXPECT_THAT(fromGuesser, testing::ContainsRegex("Retry-After: [1-9]"));
    const std::string fromAuthor = login(2);
    EXPECT_THAT(fromAuthor, HasSubstr("HTTP/1.1 200"));
    EXPECT_THAT(fromAuthor, testing::ContainsRegex(R"("Token":"[0-9a-f]{32}")"));
}

TEST_P(LimitsTest, GuessersFromManyAddressesNeitherFillTheHashersNorKeepTheAuthorOut) {
    Start();
    const auto login = [&](int source, std::string_view path, std::string_view password) {
        const Stranger client(service->Port(), source);
        const std::string body = Json::Object({{"Name", "Ann"}, {"Password", password}}).Dump();
        client.Send(fmt::format("POST {} HTTP/1.1\r\nConnection: close\r\nContent-Length: "
                                "{}\r\n\r\n{}",
                                path, body.size(), body));
        return client.ReadToClose(Patience).value_or("");
    };
    const int home = 0x0200;
    ASSERT_THAT(login(home, "/api/register", "tiger-tank"), HasSubstr(R"("ErrorMessage":"")"));

    // 100 addresses, each far under its own limits, guess together while the author logs in.
    std::atomic<int> hashed = 0;
    std::atomic<int> refused = 0;
    std::atomic<int> busy = 0;
    const auto start = std::chrono::steady_clock::now();
    {
        std::vector<std::jthread> guessers;
        for (int thread = 0; thread < 4; ++thread) {
            guessers.emplace_back([&, thread] {
                for (int round = 0; round < 8; ++round) {
                    for (int i = 0; i < 25; ++i) {
                        const std::string answer =
                            login(0x0300 + thread * 25 + i, "/api/login", "guess");
                        hashed += answer.find("Wrong name or password") != answer.npos;
                        refused += answer.starts_with("HTTP/1.1 429");
                        busy += answer.starts_with("HTTP/1.1 503");
                    }
                }
            });
        }
        int ownerLogins = 0;
        for (int i = 0; i < 5; ++i) {
            std::this_thread::sleep_for(1s);
            ownerLogins +=
                Contains(login(home, "/api/login", "tiger-tank"), R"("Token":"[0-9a-f]{32}")");
        }
        EXPECT_EQ(ownerLogins, 5);
    }
    EXPECT_GT(refused, 500);
    // A burst of 30, and one more each 10 s that the guessing lasted, however slow the machine.
    const auto lasted = std::chrono::steady_clock::now() - start;
    EXPECT_LE(hashed, 31 + lasted / 10s);
    EXPECT_EQ(busy, 0);
    EXPECT_THAT(login(home, "/api/login", "tiger-tank"), HasSubstr("HTTP/1.1 200"));
    // From an address the author has not logged in from, the name waits like any guess: once the
    // guesses since have taken what the name earned back.
    const auto isNameWaiting = [&] {
        for (int source = 0x0400; source < 0x0440; ++source) {
            if (login(source, "/api/login", "guess").starts_with("HTTP/1.1 429")) return true;
        }
        return false;
    };
    ASSERT_TRUE(isNameWaiting());
    EXPECT_THAT(login(0x0201, "/api/login", "tiger-tank"), HasSubstr("HTTP/1.1 429"));
}

TEST(ThrottleTest, AllowsABurstThenOneAnIntervalAndForgetsNothingEarned) {
    server::Throttle throttle(3, 10s);
    const auto start = server::Throttle::Clock::now();
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(throttle.Take("Ann", start), 0);
    EXPECT_EQ(throttle.Take("Ann", start), 10);
    EXPECT_EQ(throttle.Take("Ann", start + 7s), 3);
    EXPECT_EQ(throttle.Take("Bob", start), 0);

    // However long the guessing went on, its end is soon followed by a try.
    EXPECT_EQ(throttle.Take("Ann", start + 10s), 0);
    EXPECT_EQ(throttle.Take("Ann", start + 10s), 10);
    throttle.Give("Ann", start + 10s);
    EXPECT_EQ(throttle.Take("Ann", start + 10s), 0);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(throttle.Take("Ann", start + 1h), 0);
}

/// The processor seconds that this process spent on a request, which other processes' load does
/// not inflate as it does the time on the clock.
template <class Request>
double Worked(Request request) {
    const auto now = [] {
        timespec time{};
        clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &time);
        return double(time.tv_sec) + double(time.tv_nsec) * 1e-9;
    };
    const double start = now();
    request();
    return now() - start;
}

TEST_P(LimitsTest, AnAbsentAuthorCostsAsMuchWorkAsAWrongPassword) {
    Start();
    support::Device ann = Player("ann");
    Author(ann, "/api/register", "Ann");
    const auto work = [&](std::string_view name) {
        double seconds = 0.0;
        for (int i = 0; i < 3; ++i) {
            seconds += Worked([&] { Author(ann, "/api/login", name, "wrong-one"); });
        }
        return seconds;
    };
    // A hash is thirty times the work of the rest of a login.
    EXPECT_GT(work("Nobody"), work("Ann") / 3);
}

TEST_P(LimitsTest, DisplayNamesFollowTheGamesRulesAndOldOnesStay) {
    Start();
    support::Device ann = Player("ann");
    ASSERT_EQ(ann.Authenticate("Ann Smith").errors, "");
    const std::pair<std::string, const char*> refused[] = {
        {"   ", "Name can't be empty"},
        {"\u00a0\u00a0\u00a0\u3000", "Name can't be empty"},
        {"Al", "between 3 and 20"},
        {"Ann\tSmith", "invisible or control"},
        {"Ann\nSmith", "invisible or control"},
        {"\u202eAnn Smith", "invisible or control"},
        {"Ann\u200bSmith", "invisible or control"},
        {"Ann\x7f", "invisible or control"},
        {"\u2800\u2800\u2800", "Name can't be empty"},
        {"Ann\u2800Smith", "show as blank"},
        {"Ann\u3164", "invisible or control"},
        {"A" + Repeated("\u0301", 17) + "nn", "marks on a letter"},
        {"\u0410dmin", "alphabets"},
        {"P\u0430ypal", "alphabets"},
        {"Ann \u0421mith", "alphabets"},
    };
    for (const auto& [name, reason] : refused) {
        EXPECT_THAT(ann.Rename(name).errors, HasSubstr(reason)) << name;
    }
    for (const char* name : {"Zoë Ångström", "Major Łukasz", "王小明", "O'Brien-Smith", "Андрей",
                             "Nguyễn Văn Ấn", "ภาษาไทย", "東京タワー Fan", "Tank 42"}) {
        EXPECT_EQ(ann.Rename(name).errors, "") << name;
    }

    Alter("accounts", {"UPDATE players SET name = 'A\tB'"});
    Start();
    support::Device again = Player("ann");
    EXPECT_EQ(again.Authenticate("A\tB").errors, "");
    EXPECT_THAT(again.Rename("C\tD").errors, HasSubstr("invisible"));
}

TEST_P(LimitsTest, AuthorNamesThatLookAlikeAreOneAndOldOnesStay) {
    Start();
    support::Device device = Player("ann");
    ASSERT_EQ(Author(device, "/api/register", "Ann")["ErrorMessage"].AsText(), "");
    for (const char* name : {" Ann", "Ann ", "Ann\u00a0", "ANN", "\uff21nn", "\u2003Ann"}) {
        EXPECT_EQ(Author(device, "/api/register", name)["ErrorMessage"].AsText(),
                  "That name is already taken")
            << name;
    }
    // Both stores find an author by any name that is one with theirs, in any alphabet.
    ASSERT_EQ(Author(device, "/api/register", "\u00c5sa")["ErrorMessage"].AsText(), "");
    for (const char* name : {"ANN", "\uff21nn", " Ann", "\u00e5sa", "\u00c5SA"}) {
        EXPECT_EQ(Author(device, "/api/login", name)["ErrorMessage"].AsText(), "") << name;
    }
    for (const char* name : {"Ann\u202e", "An\u200bn", "A\u00adnn", "\u2003 ", "Ann\x01", "\u2800",
                             "Ann\u2800", "\u0410nn", "Ann\u0301\u0301\u0301\u0301"}) {
        EXPECT_THAT(Author(device, "/api/register", name)["ErrorMessage"].AsText(),
                    testing::AnyOf(HasSubstr("invisible"), HasSubstr("1 to 26"), HasSubstr("blank"),
                                   HasSubstr("alphabets"), HasSubstr("marks")))
            << name;
    }

    // Two names stored before the rules keep their logins, and still hold off a third.
    Alter("authors", {"INSERT INTO authors SELECT 'ANN ', salt, password_hash, NULL FROM authors "
                      "WHERE name = 'Ann'",
                      "DELETE FROM author_keys"});
    Start();
    for (const char* name : {"Ann", "ANN "}) {
        EXPECT_EQ(Author(device, "/api/login", name)["ErrorMessage"].AsText(), "") << name;
    }
    EXPECT_EQ(Author(device, "/api/register", "ann")["ErrorMessage"].AsText(),
              "That name is already taken");
}

TEST_P(LimitsTest, OneClientCannotGrowTheStoreWithoutBound) {
    Start();
    support::Device ann = Player("ann");
    ann.Authenticate("Ann Smith");
    for (int board = 0; board < 200; ++board) {
        ASSERT_EQ(ann.Score(1, 1, fmt::format("Hill{}", board)).errors, "");
    }
    EXPECT_THAT(ann.Score(1, 1, "Hill200").errors, HasSubstr("200 boards"));
    EXPECT_EQ(ann.Score(5, 6, "Hill7").errors, "");
    EXPECT_THAT(ann.Top(1, "Hill7Solo"), testing::ElementsAre("1 Ann Smith 5/6"));

    // The devices of a household, a class or a club come and go; an invented crowd does not.
    int made = 0;
    std::string refusal;
    for (int i = 0; i < 110 && refusal.empty(); ++i) {
        refusal = Player(fmt::format("device{}", i)).Authenticate("Crowd Member").errors;
        made += refusal.empty();
    }
    // Ann's account was the first from this address.
    EXPECT_EQ(made, 99);
    EXPECT_THAT(refusal, HasSubstr("Too many new accounts"));
    EXPECT_EQ(ann.Authenticate("Ann Smith").errors, "");
}

} // namespace
