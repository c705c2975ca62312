#pragma once

#include "engine/core/Error.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace server {

/// Where the services keep their tables.
struct Store {
    /// One SQLite file a service, when `postgresqlUri` is empty.
    std::filesystem::path folder;
    /// A libpq connection URI or key-value text that all services share. It names no password:
    /// libpq takes that from PGPASSWORD or a password file.
    std::string postgresqlUri;
};

/// Where `store` keeps the tables, in words for the log; never with a password.
std::string Describe(const Store& store);

/// What a statement's parameter is bound to.
using Value = std::variant<std::int64_t, std::string_view>;

/// The rows of one statement, which has run by the first `Next`. Failures throw an `engine::Error`.
class Cursor {
public:
    virtual ~Cursor() = default;
    /// Moves to the next row, at first to the first; false when there is none.
    virtual bool Next() = 0;
    virtual std::int64_t Integer(int column) const = 0;
    virtual std::string Text(int column) const = 0;
    /// The rows that the statement inserted, updated or deleted.
    virtual std::int64_t ChangedCount() const = 0;
};

class Rows {
public:
    explicit Rows(std::unique_ptr<Cursor> cursor) : _cursor(std::move(cursor)) {}

    bool Next() { return _cursor->Next(); }
    std::int64_t Integer(int column) const { return _cursor->Integer(column); }
    std::string Text(int column) const { return _cursor->Text(column); }
    std::int64_t ChangedCount() const { return _cursor->ChangedCount(); }

private:
    std::unique_ptr<Cursor> _cursor;
};

/// Thrown when a transaction ran into another one at the same time, and might succeed if tried
/// again.
class Collision : public engine::Error {
public:
    using Error::Error;
};

/// Thrown when the store cannot be reached, as while its server is down or restarting; the same
/// request may succeed later.
class Outage : public engine::Error {
public:
    using Error::Error;
};

/// Thrown when a transaction begun to read goes beyond what one may do: it would write, or on
/// PostgreSQL it would read in a second round trip, which might not see what the first saw. It
/// runs again as one that writes.
class BeyondReading : public engine::Error {
public:
    using Error::Error;
};

/// What a transaction may do. One that reads sees the tables as they were when it began, and
/// runs beside the others without holding them up.
enum class Access { Read, Write };

class Connection;

/// The tables of one service, for any number of threads. Each transaction, and each statement
/// outside one, takes a connection of its own for as long as it runs, and gives it back after; so
/// the store opens as many connections as threads use it at once. What is committed is on the
/// disk. The statements are written in the SQL that both stores speak, with `?` or `?N` for
/// parameters, and values reach them only as bound parameters. Outside `Transact`, a statement is
/// a transaction of its own. Inside one, a statement runs by the first `Next` of its rows, and
/// PostgreSQL receives it with the others queued before that in one round trip: so a transaction
/// queues the statements that need no rows of another before it reads any, and reads each in the
/// order queued.
class Database {
public:
    /// One upgrade of a service's tables, in the dialect of each store.
    struct Step {
        const char* sqlite;
        const char* postgresql;
    };

    /// Opens the tables of the service `name`, making an SQLite file for its owner alone where
    /// needed, and takes in one transaction those of `steps` that they have not taken yet. Throws
    /// an `engine::Error` when that fails, or when the tables are newer than `steps`.
    static std::unique_ptr<Database> Open(const Store& store, std::string_view name,
                                          std::span<const Step> steps);
    /// Opens the tables of the service `name` as they are, for a tool that looks into them.
    static std::unique_ptr<Database> Open(const Store& store, std::string_view name);

    ~Database();

    template <class... Values>
    [[nodiscard]] Rows Query(const char* sql, const Values&... values) {
        const std::array<Value, sizeof...(Values)> bound{Value(values)...};
        return Rows(Run(sql, bound));
    }

    /// Returns the rows changed.
    template <class... Values>
    std::int64_t Execute(const char* sql, const Values&... values) {
        Rows rows = Query(sql, values...);
        rows.Next();
        return rows.ChangedCount();
    }

    /// Commits all that `work` does, or nothing of it when it throws, as if no other transaction
    /// ran at the same time. `work` runs again after a `Collision`, a few times at most, and once
    /// more to write when it was begun to read. Returns its result. Its rows live no longer than
    /// it.
    template <class Work>
    auto Transact(Access access, Work work) {
        for (int attempt = 1;; ++attempt) {
            Begin(access);
            try {
                auto result = work();
                Commit();
                return result;
            } catch (const BeyondReading&) {
                RollBack();
                access = Access::Write;
            } catch (const Collision&) {
                RollBack();
                if (attempt >= MaxAttempts) throw;
                PauseAfterCollision(attempt);
            } catch (...) {
                RollBack();
                throw;
            }
        }
    }

    template <class Work>
    auto Transact(Work work) {
        return Transact(Access::Write, std::move(work));
    }

private:
    struct Lent;
    class LentCursor;

    static constexpr int MaxAttempts = 10;

    Database(const Store& store, std::string_view name);

    static void PauseAfterCollision(int attempt);
    std::unique_ptr<Cursor> Run(const char* sql, std::span<const Value> values);
    void Begin(Access access);
    /// Lends this thread a connection for a transaction that `begin` begins on it.
    void Lend(bool isWriting, const std::function<void(Connection&)>& begin);
    void Commit();
    /// Ends a failed transaction; harmless when there is none.
    void RollBack();
    void Upgrade(std::string_view name, std::span<const Step> steps);

    /// An idle connection, or a new one.
    std::unique_ptr<Connection> Take();
    void GiveBack(std::unique_ptr<Connection> connection);
    /// That of this thread's transaction, or none.
    Connection* OfThisThread();
    /// Takes back the connection of this thread's transaction, if any.
    void EndOfThisThread();

    const Store _store;
    const std::string _name;
    std::mutex _mutex;
    std::vector<std::unique_ptr<Connection>> _idle;
    std::vector<Lent> _transactions;
    /// SQLite lets one transaction write at a time, and makes the others wait by sleeping; this
    /// hands the turn on at once.
    std::mutex _writing;
};

} // namespace server
