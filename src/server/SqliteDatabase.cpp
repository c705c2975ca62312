/*
 * Runs SQL on a SQLite file through the store's `Connection` and `Cursor` interfaces. A connection
 * keeps each statement it has prepared, by its text, and lends it to one cursor at a time; a
 * second cursor for the same text gets a statement of its own. Making a cursor only binds the
 * values, and the SQL runs as `Next` is called, so even a write needs that call. Cursors refer to
 * the connection and its statements and must go before it does. While a reading transaction is
 * open, statements that would write are refused.
 */
#include "engine/core/Files.h"
#include "server/Stores.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <unordered_map>

namespace server {
namespace {

// How long a statement waits for another connection's lock before it fails as busy.
constexpr int BusyMilliseconds = 5000;
// WAL lets readers go on beside the one writer, and FULL syncs the log at each commit. SQLite
// enforces foreign keys only on connections that ask for it, so these run at every opening.
constexpr const char* Options =
    "PRAGMA journal_mode = WAL; PRAGMA synchronous = FULL; PRAGMA foreign_keys = ON;";

/// SQLite would make the file readable by all. Its journal takes the file's mode.
void CreatePrivately(const std::filesystem::path& file) {
    engine::Files::CreateFolders(file.parent_path(), engine::Files::Access::OwnerOnly);
    // O_EXCL makes this fail on a file that exists, which then keeps its content and mode.
    const int descriptor = open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL, S_IRUSR | S_IWUSR);
    if (descriptor >= 0) close(descriptor);
}

// Call it straight after the failure, since the next call on the connection may replace the
// message.
[[noreturn]] void Fail(sqlite3& connection) {
    throw engine::Error("{}: {}", sqlite3_db_filename(&connection, "main"),
                        sqlite3_errmsg(&connection));
}

/// A statement prepared once for all the times that its connection runs it.
struct Prepared {
    std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)> statement{nullptr, &sqlite3_finalize};
    /// By a cursor; the same statement then runs on one prepared apart.
    bool isInUse = false;
};

class SqliteCursor final : public Cursor {
public:
    SqliteCursor(sqlite3& connection, Prepared& prepared, std::span<const Value> values)
        : _connection(connection), _prepared(prepared) {
        _prepared.isInUse = true;
        int index = 0;
        // SQLite numbers parameters from 1, hence the increment before use: the values 7 and "ann"
        // go to parameters 1 and 2.
        for (const Value& value : values)
            Require(std::visit([&](const auto& bound) { return Bind(++index, bound); }, value));
    }

    ~SqliteCursor() override {
        // A query left halfway would keep its read open, so it is reset even when rows remain.
        // Resetting keeps the bound values, which are therefore cleared apart.
        sqlite3_reset(Statement());
        sqlite3_clear_bindings(Statement());
        _prepared.isInUse = false;
    }

    bool Next() override {
        const int result = sqlite3_step(Statement());
        Require(result == SQLITE_ROW || result == SQLITE_DONE);
        // The count belongs to the connection's latest insert, update or delete, so it is read at
        // once, before another statement changes it. After a plain query it tells nothing about
        // that query.
        if (result == SQLITE_DONE) _changedCount = sqlite3_changes64(&_connection);
        return result == SQLITE_ROW;
    }

    std::int64_t Integer(int column) const override {
        return sqlite3_column_int64(Statement(), column);
    }

    std::string Text(int column) const override {
        const unsigned char* const text = sqlite3_column_text(Statement(), column);
        // The length comes from SQLite rather than from a search for a NUL, and is asked after the
        // text, as fetching the text may convert the value. A NULL column has 0 bytes and reads as
        // an empty string.
        return {text, text + sqlite3_column_bytes(Statement(), column)};
    }

    std::int64_t ChangedCount() const override { return _changedCount; }

private:
    sqlite3_stmt* Statement() const { return _prepared.statement.get(); }

    bool Bind(int index, std::int64_t value) {
        return sqlite3_bind_int64(Statement(), index, value) == SQLITE_OK;
    }

    bool Bind(int index, std::string_view text) {
        // SQLite binds NULL for a null pointer, which an empty view may hold, so "" stands in to
        // keep it an empty text. SQLITE_TRANSIENT has SQLite copy the bytes, so the caller's
        // values need not outlive this call.
        return sqlite3_bind_text64(Statement(), index, text.empty() ? "" : text.data(), text.size(),
                                   SQLITE_TRANSIENT, SQLITE_UTF8) == SQLITE_OK;
    }

    void Require(bool hasSucceeded) const {
        if (!hasSucceeded) Fail(_connection);
    }

    sqlite3& _connection;
    Prepared& _prepared;
    std::int64_t _changedCount = 0;
};

/// Runs a statement prepared for it alone, while the same one prepared for all is in use.
class SqliteCursorOfOne final : public Cursor {
public:
    SqliteCursorOfOne(sqlite3& connection, std::unique_ptr<Prepared> prepared,
                      std::span<const Value> values)
        : _prepared(std::move(prepared)), _cursor(connection, *_prepared, values) {}

    bool Next() override { return _cursor.Next(); }
    std::int64_t Integer(int column) const override { return _cursor.Integer(column); }
    std::string Text(int column) const override { return _cursor.Text(column); }
    std::int64_t ChangedCount() const override { return _cursor.ChangedCount(); }

private:
    // Declared before the cursor, which refers to it: it is made first and destroyed last.
    std::unique_ptr<Prepared> _prepared;
    SqliteCursor _cursor;
};

class SqliteConnection final : public Connection {
public:
    explicit SqliteConnection(const std::filesystem::path& file)
        : _connection(nullptr, &sqlite3_close) {
        CreatePrivately(file);
        sqlite3* connection = nullptr;
        const int opened = sqlite3_open(file.c_str(), &connection);
        // SQLite may hand out a connection even when opening fails. Owning it before the check
        // gets it closed on the throw, and the message below is still read from it.
        _connection.reset(connection);
        if (opened != SQLITE_OK ||
            sqlite3_busy_timeout(connection, BusyMilliseconds) != SQLITE_OK ||
            sqlite3_exec(connection, Options, nullptr, nullptr, nullptr) != SQLITE_OK) {
            throw engine::Error("Cannot open {}: {}", file.string(), sqlite3_errmsg(connection));
        }
    }

    std::unique_ptr<Cursor> Run(const char* sql, std::span<const Value> values) override {
        // The key is a copy of the text, so equal SQL at different addresses shares one statement.
        // Entries of an unordered_map stay in place as it grows, which the cursors' references
        // rely on.
        auto [found, isNew] = _prepared.try_emplace(sql);
        Prepared& prepared = found->second;
        if (isNew) {
            try {
                prepared.statement.reset(Prepare(sql, SQLITE_PREPARE_PERSISTENT));
            } catch (...) {
                // Otherwise the next run of this text would find an entry without a statement and
                // take it for a prepared one.
                _prepared.erase(found);
                throw;
            }
        }
        // Checked before anything runs, so the refusal changes no data. The statement stays
        // prepared for a later transaction that may write.
        if (_isReading && !sqlite3_stmt_readonly(prepared.statement.get()))
            throw BeyondReading("A transaction that reads would write");
        if (!prepared.isInUse)
            return std::make_unique<SqliteCursor>(*_connection, prepared, values);
        // Stepping or binding the shared statement now would disturb the cursor still reading from
        // it, as when a loop over rows runs the same SQL inside.
        auto own = std::make_unique<Prepared>();
        own->statement.reset(Prepare(sql, 0));
        return std::make_unique<SqliteCursorOfOne>(*_connection, std::move(own), values);
    }

    void RunScript(const char* sql) override {
        if (sqlite3_exec(_connection.get(), sql, nullptr, nullptr, nullptr) != SQLITE_OK)
            Fail(*_connection);
    }

    void Begin(Access access) override {
        // A deferred transaction reads from the moment of its first statement, beside the one
        // that writes.
        RunScript(access == Access::Read ? "BEGIN DEFERRED" : "BEGIN IMMEDIATE");
        // Set only once the transaction has begun; `Run` looks at it for each statement until
        // `Commit` or `RollBack` clears it.
        _isReading = access == Access::Read;
    }

    // BEGIN IMMEDIATE takes the file's single write lock at the start, so a second upgrade waits
    // here, up to the busy time.
    void BeginUpgrade() override { Begin(Access::Write); }

    void Commit() override {
        _isReading = false;
        RunScript("COMMIT");
    }

    void RollBack() override {
        _isReading = false;
        // This fails when the error has rolled back already, which is as good.
        sqlite3_exec(_connection.get(), "ROLLBACK", nullptr, nullptr, nullptr);
    }

    bool IsSqlite() const override { return true; }

private:
    sqlite3_stmt* Prepare(const char* sql, unsigned flags) {
        sqlite3_stmt* statement = nullptr;
        // The -1 reads the text up to its NUL. Only the first statement in it is compiled, so a
        // script of several belongs in `RunScript`. The caller owns the result.
        if (sqlite3_prepare_v3(_connection.get(), sql, -1, flags, &statement, nullptr) != SQLITE_OK)
            Fail(*_connection);
        return statement;
    }

    std::unique_ptr<sqlite3, int (*)(sqlite3*)> _connection;
    /// By their text; declared after the connection, which cannot close while they live.
    std::unordered_map<std::string, Prepared> _prepared;
    bool _isReading = false;
};

} // namespace

std::unique_ptr<Connection> OpenSqlite(const std::filesystem::path& file) {
    return std::make_unique<SqliteConnection>(file);
}

} // namespace server
