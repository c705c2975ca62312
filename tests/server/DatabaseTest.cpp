/*
 * Checks the database layer that the server's tables rest on: schema steps, bound values,
 * transactions and reconnection. The first group runs on both stores, and the last two tests need
 * a PostgreSQL server of their own. A database is opened with a list of steps, and opening it
 * applies those that the store has not had yet, so tests open the same store repeatedly with
 * different lists.
 */
#include "server/Database.h"
#include "server/Requests.h"
#include "server/StoreTest.h"

#include <gmock/gmock.h>

namespace {

using server::Access;
using server::Database;
using testing::HasSubstr;

class DatabaseTest : public support::StoreTest {
protected:
    /// The notes, as "text/page".
    std::vector<std::string> Notes(std::span<const Database::Step> steps) const {
        // Opening applies any steps still due, so a call to this method is also a run of the
        // upgrade and throws if a step fails.
        const auto database = Database::Open(Store(), "notes", steps);
        server::Rows row = database->Query("SELECT text, page FROM notes ORDER BY text");
        std::vector<std::string> notes;
        while (row.Next())
            notes.push_back(fmt::format("{}/{}", row.Text(0), row.Integer(1)));
        return notes;
    }
};
RUN_ON_BOTH_STORES(DatabaseTest);

TEST_P(DatabaseTest, TablesTakeEachStepOnceAndNewerTablesAreRefused) {
    // Each step holds its SQL for SQLite first and for PostgreSQL second.
    const Database::Step steps[] = {
        {"CREATE TABLE notes (text TEXT NOT NULL)", "CREATE TABLE notes (text TEXT NOT NULL)"},
        {"ALTER TABLE notes ADD COLUMN page INTEGER NOT NULL DEFAULT 1",
         "ALTER TABLE notes ADD COLUMN page BIGINT NOT NULL DEFAULT 1"},
        {"INSERT INTO notes (text, page) VALUES ('b', 2)",
         "INSERT INTO notes (text, page) VALUES ('b', 2)"},
    };
    // Only the first step is applied here, so the later ones meet a table with a row in it. That
    // row gets page 1 from the new column's default.
    Database::Open(Store(), "notes", std::span(steps, 1))
        ->Execute("INSERT INTO notes (text) VALUES (?)", "a");

    // The third step names a table that does not exist. Its failure must not be recorded as done,
    // or the correct third step would be passed over afterwards.
    const Database::Step broken[] = {
        steps[0], steps[1], {"ALTER TABLE none ADD x INT", "ALTER TABLE none ADD x INT"}};
    EXPECT_THROW(Notes(broken), engine::Error);
    EXPECT_THAT(Notes(steps), testing::ElementsAre("a/1", "b/2"));
    // A second insert of b would show here if the last step ran again.
    EXPECT_THAT(Notes(steps), testing::ElementsAre("a/1", "b/2"));

    try {
        // The store has had three steps, and this caller knows only two.
        Database::Open(Store(), "notes", std::span(steps, 2));
        ADD_FAILURE() << "An older server opened newer tables";
    } catch (const engine::Error& error) {
        EXPECT_THAT(error.what(), HasSubstr("newer"));
    }
}

TEST_P(DatabaseTest, ValuesAreBoundAndCollisionsRollBack) {
    const Database::Step steps[] = {{"CREATE TABLE notes (text TEXT NOT NULL, page INTEGER)",
                                     "CREATE TABLE notes (text TEXT NOT NULL, page BIGINT)"}};
    const auto database = Database::Open(Store(), "notes", steps);
    // Holds a quote, a comment mark and placeholders of both stores, all of which must be kept as
    // plain text.
    const std::string text = "'); DROP TABLE notes; -- ? $1 ?2";
    // The numbers pick the values, not their order in the statement: ?2 is the text and ?1 is -5.
    EXPECT_EQ(database->Execute("INSERT INTO notes (text, page) VALUES (?2, ?1)", -5, text), 1);

    // A Collision rolls the transaction back and runs it again. Two of the three attempts are
    // undone, so the page goes from -5 to -4 and not to -2. The counter lives outside the database
    // and keeps its count.
    int attempts = 0;
    EXPECT_EQ(database->Transact([&] {
        database->Execute("UPDATE notes SET page = page + 1");
        if (++attempts < 3) throw server::Collision("another transaction");
        return attempts;
    }),
              3);
    // A Refusal is not tried again: it reaches the caller, and the 100 added before it is rolled
    // back.
    EXPECT_THROW(database->Transact([&]() -> int {
        database->Execute("UPDATE notes SET page = page + 100");
        throw server::Refusal(server::Status::BadRequest, "no");
    }),
                 server::Refusal);
    EXPECT_THAT(Notes(steps), testing::ElementsAre(text + "/-4"));
}

TEST_P(DatabaseTest, AStatementTakesEitherKindOfValueAndRunsTwiceAtOnce) {
    const Database::Step steps[] = {{"CREATE TABLE notes (text TEXT NOT NULL, page INTEGER)",
                                     "CREATE TABLE notes (text TEXT NOT NULL, page BIGINT)"}};
    const auto database = Database::Open(Store(), "notes", steps);
    for (const char* text : {"a", "b"})
        database->Execute("INSERT INTO notes (text, page) VALUES (?, 1)", text);
    // The same statement is given a number and then a text. It changes one row each time, since
    // the row b is left out: a becomes 7, then c.
    const char* const rename = "UPDATE notes SET text = ? WHERE text <> 'b'";
    EXPECT_EQ(database->Execute(rename, 7), 1);
    EXPECT_EQ(database->Execute(rename, "c"), 1);

    const char* const notes = "SELECT text, page FROM notes ORDER BY text";
    const std::vector<std::string> pairs = database->Transact(Access::Read, [&] {
        std::vector<std::string> read;
        // Both row sets come from the same SQL and are open together, so the inner query must not
        // reset the outer one. Two notes give 2 * 2 = 4 pairs.
        server::Rows outer = database->Query(notes);
        while (outer.Next()) {
            server::Rows inner = database->Query(notes);
            while (inner.Next())
                read.push_back(
                    fmt::format("{}{}/{}", outer.Text(0), inner.Text(0), inner.Integer(1)));
        }
        return read;
    });
    EXPECT_THAT(pairs, testing::ElementsAre("bb/1", "bc/1", "cb/1", "cc/1"));

    // A transaction begun to read is refused its write, and runs again to write.
    int attempts = 0;
    // The result of 2 is the number of deleted rows; the attempts are counted apart, one to read
    // and one to write. Work passed with Access::Read must therefore bear being run twice.
    EXPECT_EQ(database->Transact(Access::Read,
                                 [&] {
                                     ++attempts;
                                     return database->Execute("DELETE FROM notes");
                                 }),
              2);
    EXPECT_EQ(attempts, 2);
}

TEST(PostgresStoreTest, ALostConnectionIsMadeAgainAtTheNextStatement) {
    if (!support::PostgresServer::IsInstalled()) {
        GTEST_SKIP() << "PostgreSQL is not installed: Debian's postgresql package has initdb";
    }
    const support::TempFolder folder;
    const support::PostgresServer postgres;
    const server::Store store{folder.Path(), postgres.Uri()};
    // The SQLite text is empty because this test opens only a PostgreSQL store.
    const Database::Step steps[] = {{"", "CREATE TABLE notes (text TEXT NOT NULL, page BIGINT)"}};
    const auto database = Database::Open(store, "notes", steps);
    database->Execute("INSERT INTO notes (text, page) VALUES ('a', 1)");

    // The restart cuts the open connection, and the statement after it has to connect again by
    // itself.
    postgres.Restart();
    EXPECT_EQ(database->Execute("UPDATE notes SET page = page + 1"), 1);
    postgres.Restart();
    // The same must hold when the first thing after the cut is a transaction.
    database->Transact([&] { return database->Execute("UPDATE notes SET page = page + 10"); });
    server::Rows row = database->Query("SELECT page FROM notes");
    ASSERT_TRUE(row.Next());
    // 1 + 1 + 10 = 12 shows that each update took effect exactly once.
    EXPECT_EQ(row.Integer(0), 12);
}

TEST(PostgresStoreTest, OptionsOfTheUriJoinThoseTheServerSets) {
    if (!support::PostgresServer::IsInstalled()) {
        GTEST_SKIP() << "PostgreSQL is not installed: Debian's postgresql package has initdb";
    }
    const support::TempFolder folder;
    const support::PostgresServer postgres;
    // Decoded, the option reads -c statement_timeout=7s.
    const server::Store store{folder.Path(),
                              postgres.Uri() + "?options=-c%20statement_timeout%3D7s"};
    const auto database = Database::Open(store, "notes", {});
    const auto setting = [&](const char* name) {
        // SHOW takes no bound parameters, so the name is put into the text.
        server::Rows row = database->Query(fmt::format("SHOW {}", name).c_str());
        return row.Next() ? row.Text(0) : "";
    };
    EXPECT_EQ(setting("statement_timeout"), "7s");
    // The URI does not ask for these two settings, so they show that its options were added to the
    // server's own and did not replace them.
    EXPECT_EQ(setting("default_transaction_read_only"), "on");
    EXPECT_EQ(setting("plan_cache_mode"), "force_generic_plan");
}

} // namespace
