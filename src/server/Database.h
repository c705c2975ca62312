#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace server {

/// The rows of a query, read one after the other. Failures throw an `engine::Error`.
class Rows {
public:
    /// Moves to the next row, at first to the first; false when there is none.
    bool Next();
    std::int64_t Integer(int column) const;
    std::string Text(int column) const;

private:
    friend class Database;

    Rows(sqlite3& connection, const char* sql);
    void Bind(std::int64_t value);
    void Bind(std::string_view text);
    void Require(bool hasSucceeded) const;

    sqlite3& _connection;
    std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)> _statement;
    int _boundCount = 0;
};

/// An SQLite file, for one thread at a time. What is committed is on the disk. Values reach a
/// statement only as bound parameters.
class Database {
public:
    /// Opens or makes the file, for its owner alone, and runs the statements of `schema`.
    Database(const std::filesystem::path& file, const char* schema);

    template <class... Values>
    [[nodiscard]] Rows Query(const char* sql, const Values&... values) {
        Rows rows(*_connection, sql);
        (rows.Bind(values), ...);
        return rows;
    }

    template <class... Values>
    void Execute(const char* sql, const Values&... values) {
        Query(sql, values...).Next();
    }

    /// Commits all that `work` does, or nothing of it when it throws. Returns its result.
    template <class Work>
    auto Transact(Work work) {
        Execute("BEGIN IMMEDIATE");
        try {
            auto result = work();
            Execute("COMMIT");
            return result;
        } catch (...) {
            RollBack();
            throw;
        }
    }

private:
    void RollBack();

    std::unique_ptr<sqlite3, int (*)(sqlite3*)> _connection;
};

} // namespace server
