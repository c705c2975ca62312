#include "server/Database.h"

#include "engine/core/Error.h"
#include "engine/core/Files.h"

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

} // namespace

Rows::Rows(sqlite3& connection, const char* sql)
    : _connection(connection), _statement(nullptr, &sqlite3_finalize) {
    sqlite3_stmt* statement = nullptr;
    Require(sqlite3_prepare_v2(&connection, sql, -1, &statement, nullptr) == SQLITE_OK);
    _statement.reset(statement);
}

void Rows::Bind(std::int64_t value) {
    Require(sqlite3_bind_int64(_statement.get(), ++_boundCount, value) == SQLITE_OK);
}

void Rows::Bind(std::string_view text) {
    Require(sqlite3_bind_text64(_statement.get(), ++_boundCount, text.empty() ? "" : text.data(),
                                text.size(), SQLITE_TRANSIENT, SQLITE_UTF8) == SQLITE_OK);
}

bool Rows::Next() {
    const int result = sqlite3_step(_statement.get());
    Require(result == SQLITE_ROW || result == SQLITE_DONE);
    return result == SQLITE_ROW;
}

std::int64_t Rows::Integer(int column) const {
    return sqlite3_column_int64(_statement.get(), column);
}

std::string Rows::Text(int column) const {
    const unsigned char* const text = sqlite3_column_text(_statement.get(), column);
    return {text, text + sqlite3_column_bytes(_statement.get(), column)};
}

void Rows::Require(bool hasSucceeded) const {
    if (hasSucceeded) return;
    throw engine::Error("{}: {}", sqlite3_db_filename(&_connection, "main"),
                        sqlite3_errmsg(&_connection));
}

Database::Database(const std::filesystem::path& file, const char* schema)
    : _connection(nullptr, &sqlite3_close) {
    CreatePrivately(file);
    sqlite3* connection = nullptr;
    const int opened = sqlite3_open(file.c_str(), &connection);
    _connection.reset(connection);
    if (opened != SQLITE_OK || sqlite3_busy_timeout(connection, BusyMilliseconds) != SQLITE_OK ||
        sqlite3_exec(connection, Options, nullptr, nullptr, nullptr) != SQLITE_OK ||
        sqlite3_exec(connection, schema, nullptr, nullptr, nullptr) != SQLITE_OK) {
        throw engine::Error("Cannot open {}: {}", file.string(), sqlite3_errmsg(connection));
    }
}

void Database::RollBack() {
    // This fails when the error has rolled back already, which is as good.
    sqlite3_exec(_connection.get(), "ROLLBACK", nullptr, nullptr, nullptr);
}

} // namespace server
