#include "engine/core/Files.h"
#include "server/Stores.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

namespace server {
namespace {

constexpr int BusyMilliseconds = 5000;
constexpr const char* Options =
    "PRAGMA journal_mode = WAL; PRAGMA synchronous = FULL; PRAGMA foreign_keys = ON;";

/// SQLite would make the file readable by all. Its journal takes the file's mode.
void CreatePrivately(const std::filesystem::path& file) {
    engine::Files::CreateFolders(file.parent_path(), engine::Files::Access::OwnerOnly);
    const int descriptor = open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL, S_IRUSR | S_IWUSR);
    if (descriptor >= 0) close(descriptor);
}

[[noreturn]] void Fail(sqlite3& connection) {
    throw engine::Error("{}: {}", sqlite3_db_filename(&connection, "main"),
                        sqlite3_errmsg(&connection));
}

class SqliteCursor final : public Cursor {
public:
    SqliteCursor(sqlite3& connection, const char* sql, std::span<const Value> values)
        : _connection(connection), _statement(nullptr, &sqlite3_finalize) {
        sqlite3_stmt* statement = nullptr;
        Require(sqlite3_prepare_v2(&connection, sql, -1, &statement, nullptr) == SQLITE_OK);
        _statement.reset(statement);
        int index = 0;
        for (const Value& value : values)
            Require(std::visit([&](const auto& bound) { return Bind(++index, bound); }, value));
    }

    bool Next() override {
        const int result = sqlite3_step(_statement.get());
        Require(result == SQLITE_ROW || result == SQLITE_DONE);
        if (result == SQLITE_DONE) _changedCount = sqlite3_changes64(&_connection);
        return result == SQLITE_ROW;
    }

    std::int64_t Integer(int column) const override {
        return sqlite3_column_int64(_statement.get(), column);
    }

    std::string Text(int column) const override {
        const unsigned char* const text = sqlite3_column_text(_statement.get(), column);
        return {text, text + sqlite3_column_bytes(_statement.get(), column)};
    }

    std::int64_t ChangedCount() const override { return _changedCount; }

private:
    bool Bind(int index, std::int64_t value) {
        return sqlite3_bind_int64(_statement.get(), index, value) == SQLITE_OK;
    }

    bool Bind(int index, std::string_view text) {
        return sqlite3_bind_text64(_statement.get(), index, text.empty() ? "" : text.data(),
                                   text.size(), SQLITE_TRANSIENT, SQLITE_UTF8) == SQLITE_OK;
    }

    void Require(bool hasSucceeded) const {
        if (!hasSucceeded) Fail(_connection);
    }

    sqlite3& _connection;
    std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)> _statement;
    std::int64_t _changedCount = 0;
};

class SqliteDatabase final : public Database {
public:
    explicit SqliteDatabase(const std::filesystem::path& file)
        : _connection(nullptr, &sqlite3_close) {
        CreatePrivately(file);
        sqlite3* connection = nullptr;
        const int opened = sqlite3_open(file.c_str(), &connection);
        _connection.reset(connection);
        if (opened != SQLITE_OK ||
            sqlite3_busy_timeout(connection, BusyMilliseconds) != SQLITE_OK ||
            sqlite3_exec(connection, Options, nullptr, nullptr, nullptr) != SQLITE_OK) {
            throw engine::Error("Cannot open {}: {}", file.string(), sqlite3_errmsg(connection));
        }
    }

protected:
    std::unique_ptr<Cursor> Run(const char* sql, std::span<const Value> values) override {
        return std::make_unique<SqliteCursor>(*_connection, sql, values);
    }

    void RunScript(const char* sql) override {
        if (sqlite3_exec(_connection.get(), sql, nullptr, nullptr, nullptr) != SQLITE_OK)
            Fail(*_connection);
    }

    void Begin() override { RunScript("BEGIN IMMEDIATE"); }
    void BeginUpgrade() override { Begin(); }
    void Commit() override { RunScript("COMMIT"); }

    void RollBack() override {
        // This fails when the error has rolled back already, which is as good.
        sqlite3_exec(_connection.get(), "ROLLBACK", nullptr, nullptr, nullptr);
    }

    bool IsSqlite() const override { return true; }

private:
    std::unique_ptr<sqlite3, int (*)(sqlite3*)> _connection;
};

} // namespace

std::unique_ptr<Database> OpenSqlite(const std::filesystem::path& file) {
    return std::make_unique<SqliteDatabase>(file);
}

} // namespace server
