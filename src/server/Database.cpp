/*
 * Shares a pool of connections among threads, on SQLite or PostgreSQL. A transaction binds one
 * connection to its thread from `Begin` to `Commit` or `RollBack`, and statements find it by
 * thread id; a statement outside a transaction borrows one until its rows are destroyed. `_mutex`
 * guards the idle list and the open transactions and is held only briefly, while `_writing` is
 * held through a whole SQLite write transaction. Opening with steps also upgrades the tables, in a
 * transaction of its own.
 */
#include "server/Database.h"

#include "server/Stores.h"

#include <algorithm>
#include <chrono>
#include <random>
#include <thread>

namespace server {

struct Database::Lent {
    std::thread::id thread;
    std::unique_ptr<Connection> connection;
    /// Holds `_writing`.
    bool isWriting = false;
};

/// Gives its connection back when it goes, after the rows that it reads there.
class Database::LentCursor final : public Cursor {
public:
    LentCursor(Database& database, std::unique_ptr<Connection> connection,
               std::unique_ptr<Cursor> cursor)
        : _database(database), _connection(std::move(connection)), _cursor(std::move(cursor)) {}

    ~LentCursor() override {
        // The cursor must go first: once the connection is given back, another thread may take it
        // at once.
        _cursor.reset();
        _database.GiveBack(std::move(_connection));
    }

    bool Next() override { return _cursor->Next(); }
    std::int64_t Integer(int column) const override { return _cursor->Integer(column); }
    std::string Text(int column) const override { return _cursor->Text(column); }
    std::int64_t ChangedCount() const override { return _cursor->ChangedCount(); }

private:
    Database& _database;
    std::unique_ptr<Connection> _connection;
    std::unique_ptr<Cursor> _cursor;
};

std::unique_ptr<Database> Database::Open(const Store& store, std::string_view name,
                                         std::span<const Step> steps) {
    std::unique_ptr<Database> database = Open(store, name);
    database->Upgrade(name, steps);
    return database;
}

std::unique_ptr<Database> Database::Open(const Store& store, std::string_view name) {
    std::unique_ptr<Database> database(new Database(store, name));
    // A store that cannot be used stops the server as it starts, not at its first request.
    database->GiveBack(database->Take());
    return database;
}

Database::Database(const Store& store, std::string_view name) : _store(store), _name(name) {}

Database::~Database() = default;

std::string Describe(const Store& store) {
    if (store.postgresqlUri.empty())
        return fmt::format("SQLite files in {}", store.folder.string());
    return DescribePostgresql(store.postgresqlUri);
}

void Database::PauseAfterCollision(int attempt) {
    // A random pause, longer each time, lets the transactions that collided go one after the other.
    thread_local std::minstd_rand random(std::random_device{}());
    // The upper bound doubles with each attempt: 2000 microseconds after the first, 64000 from the
    // sixth on.
    std::uniform_int_distribution<int> microseconds(0, 1000 << std::min(attempt, 6));
    std::this_thread::sleep_for(std::chrono::microseconds(microseconds(random)));
}

std::unique_ptr<Cursor> Database::Run(const char* sql, std::span<const Value> values) {
    // Inside a transaction the statement must use the transaction's connection, or it would not be
    // part of it. That connection stays with the thread, so the plain cursor is returned without a
    // `LentCursor`.
    if (Connection* const connection = OfThisThread()) return connection->Run(sql, values);
    std::unique_ptr<Connection> connection = Take();
    try {
        std::unique_ptr<Cursor> cursor = connection->Run(sql, values);
        return std::make_unique<LentCursor>(*this, std::move(connection), std::move(cursor));
    } catch (...) {
        GiveBack(std::move(connection));
        throw;
    }
}

void Database::Begin(Access access) {
    // Only SQLite writers take turns through `_writing`; readers, and all PostgreSQL transactions,
    // go ahead without it.
    Lend(access == Access::Write && _store.postgresqlUri.empty(),
         [access](Connection& connection) { connection.Begin(access); });
}

void Database::Lend(bool isWriting, const std::function<void(Connection&)>& begin) {
    // Transactions are looked up by thread, so a thread can have only one. A nested SQLite writer
    // would also wait for a mutex that its own thread holds.
    if (OfThisThread()) throw engine::Error("A transaction of {} began inside another", _name);
    std::unique_lock writing(_writing, std::defer_lock);
    if (isWriting) writing.lock();
    std::unique_ptr<Connection> connection = Take();
    try {
        begin(*connection);
    } catch (...) {
        GiveBack(std::move(connection));
        throw;
    }
    // Gives up ownership without unlocking: the mutex stays locked until `EndOfThisThread` unlocks
    // it, on the same thread. If `begin` threw, `writing` has unlocked it already.
    writing.release();
    const std::scoped_lock lock(_mutex);
    _transactions.push_back({std::this_thread::get_id(), std::move(connection), isWriting});
}

void Database::Commit() {
    // Needs an open transaction. If this throws, the entry stays in `_transactions`, so the
    // `RollBack` in `Transact` still finds the connection and frees the turn to write.
    OfThisThread()->Commit();
    EndOfThisThread();
}

void Database::RollBack() {
    if (Connection* const connection = OfThisThread()) connection->RollBack();
    EndOfThisThread();
}

std::unique_ptr<Connection> Database::Take() {
    {
        const std::scoped_lock lock(_mutex);
        if (!_idle.empty()) {
            std::unique_ptr<Connection> connection = std::move(_idle.back());
            _idle.pop_back();
            return connection;
        }
    }
    // Reached with `_mutex` released, so opening a connection does not hold up the other threads.
    if (_store.postgresqlUri.empty())
        return OpenSqlite(_store.folder / fmt::format("{}.db", _name));
    return OpenPostgresql(_store.postgresqlUri);
}

void Database::GiveBack(std::unique_ptr<Connection> connection) {
    const std::scoped_lock lock(_mutex);
    _idle.push_back(std::move(connection));
}

Connection* Database::OfThisThread() {
    const std::scoped_lock lock(_mutex);
    const auto lent = std::ranges::find(_transactions, std::this_thread::get_id(), &Lent::thread);
    // The pointer stays good after the lock is gone: the connection does not move when the vector
    // grows, and only this thread ends its own transaction.
    return lent == _transactions.end() ? nullptr : lent->connection.get();
}

void Database::EndOfThisThread() {
    bool isWriting = false;
    {
        const std::scoped_lock lock(_mutex);
        const auto lent =
            std::ranges::find(_transactions, std::this_thread::get_id(), &Lent::thread);
        if (lent == _transactions.end()) return;
        isWriting = lent->isWriting;
        _idle.push_back(std::move(lent->connection));
        _transactions.erase(lent);
    }
    // Unlocked after the connection is back in the idle list, so the next writer can reuse it
    // instead of opening another.
    if (isWriting) _writing.unlock();
}

void Database::Upgrade(std::string_view name, std::span<const Step> steps) {
    bool isSqlite = false;
    // On SQLite this takes the turn to write, as any writing transaction does.
    Lend(_store.postgresqlUri.empty(), [&](Connection& connection) {
        connection.BeginUpgrade();
        isSqlite = connection.IsSqlite();
    });
    try {
        Execute("CREATE TABLE IF NOT EXISTS schema_versions ("
                "part TEXT PRIMARY KEY, version BIGINT NOT NULL)");
        std::int64_t taken = 0;
        // A part without a row has taken no steps and stays at 0. The rows are destroyed with the
        // `if`, before any script runs.
        if (Rows row = Query("SELECT version FROM schema_versions WHERE part = ?", name);
            row.Next())
            taken = row.Integer(0);
        if (taken > std::ssize(steps)) {
            throw engine::Error(
                "The {} tables are of version {}, newer than this server knows ({})", name, taken,
                steps.size());
        }
        // The version is the count of steps taken: at 2 of 5, the third to fifth run and 5 is
        // stored. Steps must therefore keep their order, with new ones added at the end.
        for (const Step& step : steps.subspan(taken))
            OfThisThread()->RunScript(isSqlite ? step.sqlite : step.postgresql);
        Execute("INSERT INTO schema_versions (part, version) VALUES (?, ?) "
                "ON CONFLICT (part) DO UPDATE SET version = excluded.version",
                name, std::ssize(steps));
        Commit();
    } catch (...) {
        // Undoes the scripts and the version together, so the next start tries the same steps
        // again.
        RollBack();
        throw;
    }
}

} // namespace server
