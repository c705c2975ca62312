/*
 * Runs the account server against a real store and talks to it as players' devices do, to check
 * accounts, experience, score boards and refusals. Most tests use one fixture that starts a server
 * in a temporary folder; a device is known by its secret file there, so the same file name means
 * the same player, even after the server restarts. Some tests open the store beside the server, to
 * hold locks, take tables back to an older form or count rows. The last groups damage or age
 * SQLite files and run the server as a process of its own, which can be killed.
 */
#include "engine/core/Text.h"
#include "engine/services/DeviceSecret.h"
#include "server/Device.h"
#include "server/LocalServers.h"
#include "server/StoreTest.h"
#include "support/LogCapture.h"
#include "support/ServerProcess.h"
#include "support/TempFolder.h"

#include <gmock/gmock.h>
#include <sqlite3.h>

#include <atomic>
#include <set>
#include <thread>

namespace {

using support::Device;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::Not;

/// Takes the accounts' tables back to before a board kept each row's standing, the tallies of its
/// bands and the names of its players.
constexpr const char* BeforeBandsAndNames[] = {
    "ALTER TABLE scores DROP COLUMN name", "DROP TABLE bands", "DROP INDEX ranking",
    "ALTER TABLE scores DROP COLUMN standing",
    "CREATE INDEX ranking ON scores (board, xp_earned DESC, post)"};

class AccountsTest : public support::StoreTest {
protected:
    // The base class may skip the test, and then no server must be started on a store that is not
    // there.
    void SetUp() override {
        StoreTest::SetUp();
        if (!IsSkipped()) service.emplace(Settings(folder / "server"));
    }

    // Two devices made with the same name share a secret file, and so an account.
    Device Player(const std::string& name) const { return {service->LocalUrl(), folder / name}; }

    // Optional so that a test can stop the server, change the store or the settings, and start
    // another on the same data.
    std::optional<server::WebServer> service;
};
RUN_ON_BOTH_STORES(AccountsTest);

TEST_P(AccountsTest, AccountIsMadeOnFirstSightAndBelongsToTheDeviceAndKeepsItsName) {
    Device ann = Player("ann");
    EXPECT_EQ(ann.Earn(100).errors, "");
    EXPECT_EQ(ann.Earn(25).errors, "");
    const auto first = ann.Authenticate("Ann");

    // A new device object with the old secret file stands for a restarted game. The name it offers
    // is ignored because the account already has one, while the 100 and 25 earned before add up to
    // 125.
    Device restarted = Player("ann");
    const auto second = restarted.Authenticate("Private Jones");
    EXPECT_EQ(second.userId, first.userId);
    EXPECT_EQ(second.displayName, "Ann");
    EXPECT_EQ(restarted.Xp(), 125);
    // Quotes and SQL in a name must come back as plain text.
    EXPECT_EQ(restarted.Rename("'); DROP TABLE--").errors, "");
    EXPECT_EQ(restarted.Authenticate("Private Jones").displayName, "'); DROP TABLE--");
    // Names need not be unique: Bob may also be called Ann and still gets an account of his own.
    EXPECT_NE(Player("bob").Authenticate("Ann").userId, first.userId);

    // The part after the first 33 characters is the secret itself, which must not be found in the
    // store's bytes.
    const std::string secret = engine::Files::Read(folder / "ann").substr(33);
    EXPECT_FALSE(engine::Text::Contains(StoredBytes(), secret));
}

TEST_P(AccountsTest, BoardKeepsEachPlayersBestAndTheEarlierPostWinsATie) {
    // Each post is name, earned and total, in order of time. Bob reaches 50 before Ann does, so he
    // ranks above her, and his later 50/100 neither replaces his 50/50 nor costs him his place.
    // Cat's 20 is below her 90 and is dropped.
    const std::tuple<std::string, int, int> posts[] = {
        {"Ann", 10, 10}, {"Bob", 50, 50},  {"Ann", 50, 60}, {"Bob", 50, 100},
        {"Cat", 90, 90}, {"Cat", 20, 110}, {"Dan", 5, 5},
    };
    for (const auto& [name, earned, total] : posts) {
        Device player = Player(name);
        player.Authenticate(name);
        EXPECT_EQ(player.Score(earned, total).errors, "");
    }
    // The rename comes after the posts, so rows already on the board must show the new name.
    Device ann = Player("Ann");
    ann.Rename("Anna");

    EXPECT_THAT(ann.Top(3), ElementsAre("1 Cat 90/90", "2 Bob 50/50", "3 Anna 50/60"));
    // Around(1) gives one row on either side of the player, ranks 2 to 4 for Ann at 3. At the ends
    // of the board the window is cut short, and Eve, who has no score, gets no rows.
    EXPECT_THAT(ann.Around(1), ElementsAre("2 Bob 50/50", "3 Anna 50/60", "4 Dan 5/5"));
    EXPECT_THAT(Player("Cat").Around(1), ElementsAre("1 Cat 90/90", "2 Bob 50/50"));
    EXPECT_THAT(Player("Bob").Around(1), ElementsAre("1 Cat 90/90", "2 Bob 50/50", "3 Anna 50/60"));
    EXPECT_THAT(Player("Dan").Around(2), ElementsAre("2 Bob 50/50", "3 Anna 50/60", "4 Dan 5/5"));
    EXPECT_THAT(Player("Eve").Around(3), IsEmpty());
    EXPECT_THAT(ann.Top(3, "DaleSolo"), IsEmpty());
}

TEST_P(AccountsTest, AScoreThatBeatsNoBestIsAnsweredWhileAnotherTransactionWrites) {
    Device ann = Player("ann");
    ann.Authenticate("Ann");
    ASSERT_EQ(ann.Score(50, 50).errors, "");
    // This is a second connection to the server's own store, so its transaction can stand in the
    // way of the server's writes.
    const auto accounts = server::Database::Open(Store(), "accounts");
    accounts->Transact([&] {
        // On SQLite the transaction holds off every other writer from its start.
        if (postgres) accounts->Execute("LOCK TABLE scores IN EXCLUSIVE MODE");
        // Neither post beats the best of 50, as an equal score does not count, so both must be
        // answered without waiting for the write lock. A server that wrote first would wait for a
        // transaction that itself waits for the answer.
        EXPECT_EQ(ann.Score(40, 90).errors, "");
        EXPECT_EQ(ann.Score(50, 90).errors, "");
        return 0;
    });
    EXPECT_THAT(ann.Top(1), ElementsAre("1 Ann 50/50"));
    // The transaction is over, so a real improvement can be written.
    EXPECT_EQ(ann.Score(60, 90).errors, "");
    EXPECT_THAT(ann.Top(1), ElementsAre("1 Ann 60/90"));
}

TEST_P(AccountsTest, BadRequestsAreRefusedAndChangeNothing) {
    Device ann = Player("ann");
    ann.Authenticate("Ann");
    ann.Score(1, 1);
    const std::string genuine = engine::LoadDeviceSecret(folder / "ann");
    // Keeps the part that names Ann's account and replaces the secret after it.
    const std::string forged = genuine.substr(0, 33) + std::string(64, '0');
    const std::string earn = R"({"key":"earnxp","attributes":{"xp":5}})";

    // A case without a credential uses the genuine one, so that its status comes from the body or
    // the header and not from the secret. The largest xp, 18446744073709551615, is 2^64 - 1 and
    // does not fit a signed 64-bit number.
    const struct {
        std::string operation;
        std::string body;
        int status;
        std::optional<std::string> credential;
        // A harmless header fills the place in cases that do not test one.
        std::string header = "Accept: */*";
    } cases[] = {
        {"event", earn, 401, forged},
        {"event", earn, 401, ""},
        {"top", R"({"board":"HillSolo","count":3})", 401, forged},
        {"around", R"({"board":"HillSolo","count":3})", 401, forged},
        {"details", "{}", 401, forged},
        {"event", R"({"key":"HillSoloScore","attributes":{"XpEarned":9,"XpTotal":9}})", 401,
         forged},
        {"event", R"({"key":"DaleSoloScore","attributes":{"XpEarned":9,"XpTotal":9}})", 401,
         forged},
        {"event", earn + std::string(5000, ' '), 413},
        {"event", earn, 411, genuine, "Transfer-Encoding: chunked"},
        {"event", earn, 400, genuine, "Content-Encoding: gzip"},
        {"event", "{", 400},
        {"event", std::string(4000, '['), 400},
        {"event", R"({"key":"earnxp","attributes":{"xp":-1}})", 400},
        {"event", R"({"key":"earnxp","attributes":{"xp":"5"}})", 400},
        {"event", R"({"key":"earnxp","attributes":{"xp":18446744073709551615}})", 400},
        {"event", R"({"key":"HillSoloScore","attributes":{"XpEarned":9}})", 400},
        {"event", R"({"key":"other","attributes":{}})", 400},
        {"rename", R"({"displayName":"123456789012345678901"})", 400},
        {"rename", "{\"displayName\":\"\xFF\xFE\xFD\"}", 400},
        {"top", R"({"board":"HillSolo","count":-1})", 400},
        {"erase", "{}", 404},
    };
    for (const auto& bad : cases) {
        const auto request = ann.Fetch({
            .url = service->LocalUrl() + "/api/player/" + bad.operation,
            .method = "POST",
            .headers = {"Authorization: Bearer " + bad.credential.value_or(genuine),
                        "Content-Type: application/json", bad.header},
            .body = bad.body,
        });
        EXPECT_EQ(request->StatusCode(), bad.status) << bad.body.substr(0, 70) << request->Error();
    }
    // None of the earnxp cases may have counted, and the forged posts of 9 must have left both
    // boards as they were.
    EXPECT_EQ(ann.Xp(), 0);
    EXPECT_THAT(ann.Top(3), ElementsAre("1 Ann 1/1"));
    EXPECT_THAT(ann.Top(3, "DaleSolo"), IsEmpty());
}

TEST_P(AccountsTest, AWrongSecretIsRefusedWhetherTheServerHasSeenTheAccountOrNot) {
    Device first = Player("ann");
    first.Authenticate("Ann");
    first.Score(5, 5);
    const std::string forged =
        engine::LoadDeviceSecret(folder / "ann").substr(0, 33) + std::string(64, '0');
    // The posted score of 1 is below Ann's best of 5 and would change nothing, yet the secret must
    // still be checked before the answer.
    const std::pair<std::string, std::string> reads[] = {
        {"top", R"({"board":"HillSolo","count":3})"},
        {"around", R"({"board":"HillSolo","count":3})"},
        {"event", R"({"key":"HillSoloScore","attributes":{"XpEarned":1,"XpTotal":1}})"},
    };
    // The order matters. The forged requests of the first round meet a fresh server; the genuine
    // Top that ends the round shows it the account, so the second round meets one that has seen
    // Ann.
    for (const bool isSeen : {false, true}) {
        // A server that starts afresh has seen no account.
        if (!isSeen) service.emplace(Settings(folder / "server"));
        Device ann = Player("ann");
        for (const auto& [operation, body] : reads) {
            const auto request = ann.Fetch({
                .url = service->LocalUrl() + "/api/player/" + operation,
                .method = "POST",
                .headers = {"Authorization: Bearer " + forged, "Content-Type: application/json"},
                .body = body,
            });
            EXPECT_EQ(request->StatusCode(), 401) << operation << (isSeen ? ", seen" : ", unseen");
        }
        EXPECT_THAT(ann.Top(3), ElementsAre("1 Ann 5/5"));
    }
}

TEST_P(AccountsTest, APlayerKeepsScoresOnAtMost200Boards) {
    Device ann = Player("ann");
    ann.Authenticate("Ann");
    // Each board gets its own number as the score, which is why Hill9 is expected to hold 9/9
    // further down.
    for (int board = 0; board < 200; ++board)
        ASSERT_EQ(ann.Score(board, board, fmt::format("Hill{}", board)).errors, "") << board;
    // The 201st board is refused and no row is left on it.
    EXPECT_THAT(ann.Score(5, 5, "Dale").errors, HasSubstr("200 boards"));
    EXPECT_THAT(ann.Top(3, "DaleSolo"), IsEmpty());
    // At the limit, boards the player is already on still take posts: a better score replaces the
    // old one, and a lower one is accepted without effect.
    EXPECT_EQ(ann.Score(500, 500, "Hill7").errors, "");
    EXPECT_EQ(ann.Score(1, 1, "Hill9").errors, "");
    EXPECT_THAT(ann.Top(3, "Hill7Solo"), ElementsAre("1 Ann 500/500"));
    EXPECT_THAT(ann.Top(3, "Hill9Solo"), ElementsAre("1 Ann 9/9"));
}

TEST_P(AccountsTest, ManyRequestsAtOnceAllSucceedWithExactTotals) {
    constexpr int ThreadCount = 8;
    constexpr int RoundCount = 25;
    service.reset();
    server::WebSettings settings = Settings(folder / "server");
    // Eight client threads share four workers, so requests have to queue as well as overlap.
    settings.workerThreadCount = 4;
    service.emplace(settings);
    // Made before the threads start, so that all of them find the same secret for the shared
    // player instead of each making one.
    engine::LoadDeviceSecret(folder / "ann");

    std::atomic<int> failures = 0;
    // Each thread writes only its own element, and the vector is not resized, so no lock is
    // needed.
    std::vector<std::string> ids(ThreadCount);
    const auto load = [&](int thread) {
        const std::string name = fmt::format("Player{}", thread);
        Device own = Player(name);
        Device ann = Player("ann");
        // A first request that reads makes the account all the same.
        failures += own.Around(0).empty() ? 0 : 1;
        ids[thread] = own.Authenticate(name).userId;
        for (int round = 0; round < RoundCount; ++round) {
            failures += ann.Earn(1).HasErrors() ? 1 : 0;
            // Each round beats the one before, and the threads' ranges do not overlap: thread 0
            // posts 1 to 25 and thread 7 posts 176 to 200.
            const int earned = thread * RoundCount + round + 1;
            failures += own.Score(earned, thread).HasErrors() ? 1 : 0;
            const auto around = own.Around(0);
            // The rank is left out of the comparison because other players move it all the time.
            const std::string row = fmt::format(" {} {}/{}", name, earned, thread);
            failures += around.size() == 1 && around.front().ends_with(row) ? 0 : 1;
        }
        failures += own.Authenticate(name).userId == ids[thread] ? 0 : 1;
    };
    {
        // The threads join when this block ends, so the checks below see finished work.
        std::vector<std::jthread> threads;
        for (int thread = 0; thread < ThreadCount; ++thread)
            threads.emplace_back(load, thread);
    }

    EXPECT_EQ(failures, 0);
    EXPECT_EQ(std::set(ids.begin(), ids.end()).size(), std::size_t(ThreadCount));
    Device ann = Player("ann");
    // All eight threads earned 1 for Ann 25 times, so a lost update would show as less than 200.
    EXPECT_EQ(ann.Xp(), ThreadCount * RoundCount);
    std::vector<std::string> board;
    // The highest thread leads: Player7 with 200/7 is first and Player0 with 25/0 is last.
    for (int thread = ThreadCount - 1; thread >= 0; --thread) {
        board.push_back(fmt::format("{} Player{} {}/{}", ThreadCount - thread, thread,
                                    (thread + 1) * RoundCount, thread));
    }
    EXPECT_THAT(ann.Top(100), testing::ElementsAreArray(board));
    for (int thread = 0; thread < ThreadCount; ++thread) {
        EXPECT_THAT(Player(fmt::format("Player{}", thread)).Around(0),
                    ElementsAre(board[ThreadCount - 1 - thread]));
    }
}

TEST_P(AccountsTest, BoardsPostedBeforeTheirBandsWereTalliedRankAlike) {
    const std::pair<std::string, int> posts[] = {
        {"Ann", 3}, {"Bob", 40}, {"Cat", 15}, {"Dan", 16}, {"Eve", 40}, {"Fay", 200},
    };
    for (const auto& [name, earned] : posts) {
        Device player = Player(name);
        player.Authenticate(name);
        ASSERT_EQ(player.Score(earned, earned).errors, "");
    }
    // The server lets go of the store before its tables are altered.
    service.reset();
    {
        const auto accounts = server::Database::Open(Store(), "accounts");
        for (const char* sql : BeforeBandsAndNames)
            accounts->Execute(sql);
        // With the version set back, the next server runs the later steps again and has to fill in
        // standings, bands and names from the old rows.
        accounts->Execute("UPDATE schema_versions SET version = 2 WHERE part = 'accounts'");
    }
    service.emplace(Settings(folder / "server"));

    // The order is Fay 200, Bob 40, Eve 40, Dan 16, Cat 15, Ann 3. Ann's 41 then lifts her to
    // second place, which moves Bob to 3, Eve to 4 and Cat to 6.
    EXPECT_THAT(Player("Cat").Around(1), ElementsAre("4 Dan 16/16", "5 Cat 15/15", "6 Ann 3/3"));
    EXPECT_EQ(Player("Ann").Score(41, 41).errors, "");
    EXPECT_THAT(Player("Eve").Around(1), ElementsAre("3 Bob 40/40", "4 Eve 40/40", "5 Dan 16/16"));
    EXPECT_THAT(Player("Cat").Around(0), ElementsAre("6 Cat 15/15"));
}

TEST(SqliteStoreTest, DamagedDatabaseIsLeftAloneAndTheServiceIsDown) {
    const support::TempFolder folder;
    // These bytes are no SQLite database. The service still starts, logs the file's name, answers
    // requests with errors and leaves the bytes as they are, so that the file could still be
    // rescued.
    const std::string rubbish(5000, 'x');
    engine::Files::Write(folder / "damaged/accounts.db", rubbish);
    const support::LogCapture log;
    const server::LocalService damaged(folder / "damaged", {});

    EXPECT_TRUE(log.Contains("accounts.db"));
    EXPECT_TRUE(Device(damaged.Url(), folder / "ann").Authenticate("Ann").HasErrors());
    EXPECT_EQ(engine::Files::Read(folder / "damaged/accounts.db"), rubbish);
}

TEST(SqliteStoreTest, FilesMadeBeforeTheTablesHadVersionsKeepTheirAccounts) {
    const support::TempFolder folder;
    std::optional<server::LocalService> service(std::in_place, folder / "server",
                                                std::vector<std::filesystem::path>());
    ASSERT_EQ(Device(service->Url(), folder / "ann").Earn(7).errors, "");
    service.reset();
    sqlite3* database = nullptr;
    sqlite3_open((folder / "server/accounts.db").c_str(), &database);
    for (const char* sql : BeforeBandsAndNames)
        EXPECT_EQ(sqlite3_exec(database, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sql;
    // Without this table the file carries no version, so the server must tell from what it finds
    // that the accounts' tables already exist.
    EXPECT_EQ(sqlite3_exec(database, "DROP TABLE schema_versions", nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(database);

    service.emplace(folder / "server", std::vector<std::filesystem::path>());
    EXPECT_EQ(Device(service->Url(), folder / "ann").Xp(), 7);
}

using support::ServerProcess;

// Runs the server as a separate process, reached over TLS with a certificate authority file.
class ServerProgramTest : public support::StoreTest {};
RUN_ON_BOTH_STORES(ServerProgramTest);

TEST_P(ServerProgramTest, AcknowledgedScoresSurviveAKill) {
    ServerProcess first(folder / "server", ServerOptions());
    // The devices keep a copy of the first server's authority and use it for the second one too,
    // so a restart in the same folder must keep certificates valid.
    engine::Files::Write(folder / "ca.pem", engine::Files::Read(first.caFile));
    Device ann(first.url, folder / "ann", folder / "ca.pem");
    Device bob(first.url, folder / "bob", folder / "ca.pem");
    ann.Authenticate("Ann");
    bob.Authenticate("Bob");
    ASSERT_EQ(ann.Score(10, 10).errors, "");
    ASSERT_EQ(bob.Score(20, 20).errors, "");

    // SIGKILL leaves the process no chance to save anything, so whatever it acknowledged must
    // already be in the store.
    first.process.Kill(SIGKILL);
    // The failure shows that the first server is really gone.
    EXPECT_TRUE(ann.Earn(1).HasErrors());

    ServerProcess second(folder / "server", ServerOptions());
    for (const char* player : {"ann", "bob"}) {
        EXPECT_THAT(Device(second.url, folder / player, folder / "ca.pem").Around(3),
                    ElementsAre("1 Bob 20/20", "2 Ann 10/10"));
    }
    // A polite stop, unlike the kill, must end with exit status 0.
    EXPECT_EQ(second.process.Kill(SIGTERM), 0);
}

TEST_P(ServerProgramTest, UntrustedCertificatesAndWrongSecretsAreRefused) {
    // Each server has a folder and an authority of its own, so the other one's file is valid but
    // does not vouch for this server.
    const ServerProcess genuine(folder / "genuine", ServerOptions());
    const ServerProcess other(folder / "other", ServerOptions());
    const auto errors = [&](const char* secretFile, const std::filesystem::path& caFile) {
        return Device(genuine.url, folder / secretFile, caFile).Authenticate("Ann").errors;
    };
    EXPECT_THAT(errors("ann", {}), HasSubstr("certificate"));
    EXPECT_THAT(errors("ann", other.caFile), HasSubstr("certificate"));
    EXPECT_EQ(errors("ann", genuine.caFile), "");

    const std::string secret = engine::Files::Read(folder / "ann");
    engine::Files::Write(folder / "eve", secret.substr(0, 33) + std::string(64, '0'));
    EXPECT_THAT(errors("eve", genuine.caFile), HasSubstr("Wrong device secret"));
    // The secret was sent to the server, but must not turn up in its output.
    EXPECT_THAT(genuine.process.Output(), Not(HasSubstr(secret.substr(33))));
}

} // namespace

TEST_P(AccountsTest, RefusedNamesMakeNoAccount) {
    // In turn: 21 characters, a very long name, nothing but spaces, and a name with U+202E, which
    // reverses the direction of the text after it.
    const std::string names[] = {"123456789012345678901", std::string(4000, 'a'), "   ",
                                 "a\u202Eb"};
    for (const std::string& name : names) {
        // Either request would make the account on first sight, so both must check the name before
        // they store anything.
        for (const std::string_view operation : {"authenticate", "rename"}) {
            Device stranger = Player("stranger");
            const auto refused = stranger.Fetch({
                .url = fmt::format("{}/api/player/{}", service->LocalUrl(), operation),
                .method = "POST",
                .headers = {"Authorization: Bearer " +
                                engine::LoadDeviceSecret(folder / "stranger"),
                            "Content-Type: application/json"},
                .body = engine::Json::Object({{"displayName", name}}).Dump(),
            });
            EXPECT_EQ(refused->StatusCode(), 400) << operation << " " << name.substr(0, 30);
        }
    }
    // Counts in the store itself, because asking the server about the stranger could make the
    // account.
    const auto database = server::Database::Open(Store(), "accounts");
    server::Rows count = database->Query("SELECT count(*) FROM players");
    ASSERT_TRUE(count.Next());
    EXPECT_EQ(count.Integer(0), 0);
}
