#include "engine/core/Text.h"
#include "engine/services/DeviceSecret.h"
#include "server/Device.h"
#include "support/PostgresServer.h"
#include "support/ServerProcess.h"
#include "support/TempFolder.h"

#include <gmock/gmock.h>

#include <barrier>
#include <chrono>
#include <map>
#include <mutex>
#include <set>
#include <thread>

namespace {

using support::Device;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::Not;

constexpr int ThreadCount = 6;
constexpr int NewcomerCount = 10;
constexpr int RoundCount = 20;
constexpr int AuthorCount = 3;
/// What each server allows one address at once, and then one each interval.
constexpr int NewAccountsPerAddress = 100;
constexpr auto NewAccountInterval = std::chrono::seconds(30);

/// Two server programs on one PostgreSQL database, as behind one address.
class SharedStoreTest : public testing::Test {
protected:
    void SetUp() override {
        if (!support::PostgresServer::IsInstalled()) {
            GTEST_SKIP() << "PostgreSQL is not installed: Debian's postgresql package has initdb";
        }
        postgres.emplace();
        // Both start at once, so both find the database empty and make its tables.
        std::thread second([&] { servers[1].emplace(folder / "b", Options()); });
        servers[0].emplace(folder / "a", Options());
        second.join();
    }

    std::vector<std::string> Options() const { return {"--database", postgres->Uri()}; }

    Device On(int server, const std::string& secretFile) const {
        return {servers[server]->url, folder / secretFile, servers[server]->caFile};
    }

    support::TempFolder folder;
    std::optional<support::PostgresServer> postgres;
    std::optional<support::ServerProcess> servers[2];
};

TEST_F(SharedStoreTest, ServersUnderLoadAgreeOnAccountsScoresAndNames) {
    engine::LoadDeviceSecret(folder / "secret");
    for (int newcomer = 0; newcomer < NewcomerCount; ++newcomer)
        engine::LoadDeviceSecret(folder / fmt::format("newcomer{}", newcomer));
    engine::LoadDeviceSecret(folder / "ann");
    const auto firstAccount = std::chrono::steady_clock::now();
    ASSERT_EQ(On(0, "cat").Authenticate("Cat").errors, "");

    std::mutex mutex;
    std::map<int, std::set<std::string>> idsOfNewcomers;
    std::map<std::string, int> registrations;
    std::barrier roundStart(ThreadCount);
    const auto load = [&](int thread) {
        for (int author = 0; author < AuthorCount; ++author) {
            // Names differ in case alone, so they are one.
            const std::string name =
                thread % 2 ? fmt::format("author{}", author) : fmt::format("AUTHOR{}", author);
            const auto reply =
                On((thread + author) % 2, "secret")
                    .Fetch(
                        {.url = servers[(thread + author) % 2]->url + "/api/register",
                         .method = "POST",
                         .body = engine::Json::Object({{"Name", name}, {"Password", "tiger-tank"}})
                                     .Dump()});
            EXPECT_EQ(reply->StatusCode(), 200) << reply->Text();
            const std::scoped_lock lock(mutex);
            ++registrations[engine::Json::Parse(reply->Text(), "answer")["ErrorMessage"].AsText()];
        }
        // Each device's first request goes to both servers at about the same time.
        for (int newcomer = 0; newcomer < NewcomerCount; ++newcomer) {
            const auto reply = On((thread + newcomer) % 2, fmt::format("newcomer{}", newcomer))
                                   .Authenticate("Newcomer");
            EXPECT_EQ(reply.errors, "");
            const std::scoped_lock lock(mutex);
            idsOfNewcomers[newcomer].insert(reply.userId);
        }
        const std::string player = fmt::format("player{}", thread);
        Device own[] = {On(0, player), On(1, player)};
        Device ann[] = {On(0, "ann"), On(1, "ann")};
        Device cat[] = {On(0, "cat"), On(1, "cat")};
        for (int round = 0; round < RoundCount; ++round) {
            const int server = (thread + round) % 2;
            EXPECT_EQ(ann[server].Earn(1).errors, "");
            EXPECT_EQ(own[server].Score(round + 1, round + 1).errors, "");
            // Cat plays each round on every machine at once; only the best of each counts.
            roundStart.arrive_and_wait();
            const std::string scenario = fmt::format("Dune{}", round);
            EXPECT_EQ(cat[server].Score(thread + 1, thread + 1, scenario).errors, "");
            const std::string name = fmt::format("P{}-{}", thread, round);
            EXPECT_EQ(own[server].Rename(name).errors, "");
            EXPECT_THAT(own[1 - server].Around(0),
                        ElementsAre(HasSubstr(fmt::format(" {} {}/", name, round + 1))));
        }
    };
    std::vector<std::jthread> threads;
    for (int thread = 0; thread < ThreadCount; ++thread)
        threads.emplace_back(load, thread);
    threads.clear();

    EXPECT_THAT(registrations, ElementsAre(testing::Pair("", AuthorCount),
                                           testing::Pair("That name is already taken",
                                                         (ThreadCount - 1) * AuthorCount)));
    for (const auto& [newcomer, ids] : idsOfNewcomers)
        EXPECT_EQ(ids.size(), 1u) << "newcomer " << newcomer;
    std::vector<std::string> board;
    for (int thread = 0; thread < ThreadCount; ++thread)
        board.push_back(
            fmt::format("P{}-{} {}/{}", thread, RoundCount - 1, RoundCount, RoundCount));
    // Behind all the rest, Cat's rank counts every row that moved ahead.
    ASSERT_EQ(On(0, "cat").Score(1, 1).errors, "");
    board.push_back("Cat 1/1");
    for (int server = 0; server < 2; ++server) {
        Device ann = On(server, "ann");
        EXPECT_EQ(ann.Xp(), ThreadCount * RoundCount);
        const std::vector<std::string> top = ann.Top(100);
        std::vector<std::string> rows;
        for (const std::string& row : top)
            rows.push_back(row.substr(row.find(' ') + 1));
        EXPECT_THAT(rows, testing::UnorderedElementsAreArray(board));
        for (int thread = 0; thread < ThreadCount; ++thread) {
            const auto own = On(server, fmt::format("player{}", thread)).Around(0);
            ASSERT_EQ(own.size(), 1u);
            EXPECT_THAT(top, testing::Contains(own.front()));
        }
        EXPECT_THAT(On(server, "cat").Around(0),
                    ElementsAre(fmt::format("{} Cat 1/1", ThreadCount + 1)));
        for (int round = 0; round < RoundCount; ++round) {
            EXPECT_THAT(ann.Top(100, fmt::format("Dune{}Solo", round)),
                        ElementsAre(fmt::format("1 Cat {}/{}", ThreadCount, ThreadCount)));
        }
        EXPECT_THAT(servers[server]->process.Output(), Not(HasSubstr(postgres->Password())));
    }

    // Each account counts once against this address's limit, on the server that made it, however
    // often its transaction was tried. Each server earns one back in each interval that passes.
    const int madeCount = 1 + NewcomerCount + ThreadCount + 1;
    int stillAllowed = 0;
    for (int server = 0; server < 2; ++server) {
        for (int device = 0; device <= 2 * NewAccountsPerAddress; ++device) {
            const std::string secretFile = fmt::format("crowd{}-{}", server, device);
            if (On(server, secretFile).Earn(1).HasErrors()) break;
            ++stillAllowed;
        }
    }
    const auto earnedBack = (std::chrono::steady_clock::now() - firstAccount) / NewAccountInterval;
    EXPECT_GE(stillAllowed, 2 * NewAccountsPerAddress - madeCount);
    EXPECT_LE(stillAllowed, 2 * (NewAccountsPerAddress + earnedBack) - madeCount);
}

TEST(PostgresStoreTest, ABadDatabaseStopsTheServerWithAReasonAndNoPassword) {
    const support::TempFolder folder;
    const std::string password = "tiger-tank-42";
    const std::pair<std::string, std::string> cases[] = {
        {fmt::format("postgresql://zelkova:{}@127.0.0.1:1/zelkova", password), "PGPASSWORD"},
        {fmt::format("postgresql://zelkova:{}%zz@127.0.0.1/zelkova", password), "no PostgreSQL"},
        {"postgresql://zelkova@127.0.0.1:1/zelkova", "Cannot reach PostgreSQL"},
    };
    for (const auto& [uri, reason] : cases) {
        support::ChildProcess server({"zelkova-server", "--data-dir", folder / "server", "--port",
                                      "0", "--relay-port", "0", "--database", uri},
                                     folder / "server.log");
        EXPECT_EQ(server.Wait(), EXIT_FAILURE) << uri;
        EXPECT_THAT(server.Output(), HasSubstr(reason));
        EXPECT_THAT(server.Output(), Not(HasSubstr(password)));
    }
}

} // namespace
