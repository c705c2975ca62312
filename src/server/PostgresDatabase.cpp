#include "engine/core/Text.h"
#include "server/Stores.h"

#include <fmt/format.h>
#include <libpq-fe.h>

#include <charconv>
#include <cstring>
#include <functional>
#include <unordered_map>
#include <utility>
#include <vector>

namespace server {
namespace {

/// The type of each kind of `Value`, as PostgreSQL numbers them (`int8` and `text`).
constexpr Oid IntegerType = 20;
constexpr Oid TextType = 25;
/// Any number that nothing but this server takes as a lock.
constexpr std::int64_t UpgradeLock = 0x7a656c6b6f7661;

using Result = std::unique_ptr<PGresult, void (*)(PGresult*)>;
using Options = std::unique_ptr<PQconninfoOption, void (*)(PQconninfoOption*)>;

/// That of a statement that would write in a transaction that reads.
constexpr std::string_view ReadOnlyState = "25006";

/// Both are meant to be tried again: the server gave the transaction up for another one.
bool IsCollision(std::string_view state) {
    return state == "40001" || state == "40P01";
}

/// The connection failed or the server is stopping, starting or full: not the request's doing.
bool IsOutage(std::string_view state) {
    return state.starts_with("08") || state.starts_with("57P") || state == "53300";
}

/// `?` becomes `$1`, `$2` and so on, and `?N` becomes `$N`. SQL texts hold no `?` of their own.
std::string Numbered(const char* sql) {
    std::string numbered;
    int count = 0;
    bool isQuoted = false;
    for (const char* letter = sql; *letter != '\0'; ++letter) {
        if (*letter == '\'') isQuoted = !isQuoted;
        if (*letter != '?' || isQuoted) {
            numbered += *letter;
        } else if (letter[1] >= '0' && letter[1] <= '9') {
            numbered += '$';
        } else {
            numbered += fmt::format("${}", ++count);
        }
    }
    return numbered;
}

Options Parse(const std::string& uri) {
    Options options(PQconninfoParse(uri.c_str(), nullptr), &PQconninfoFree);
    // The message would quote the text, password and all.
    if (!options) throw engine::Error("--database is no PostgreSQL connection URI");
    return options;
}

/// Such as that a table exists already: no news to the operator.
void IgnoreNotice(void*, const char*) {}

/// On one line: libpq's own messages may take several.
std::string OneLine(const char* message) {
    std::string line;
    for (const std::string_view word : engine::Text::Split(message ? message : "", '\n')) {
        if (const std::string_view trimmed = engine::Text::Trim(word); !trimmed.empty())
            line += line.empty() ? std::string(trimmed) : fmt::format(" {}", trimmed);
    }
    return line;
}

class PostgresCursor final : public Cursor {
public:
    explicit PostgresCursor(Result result) : _result(std::move(result)) {}

    bool Next() override { return ++_row < PQntuples(_result.get()); }

    std::int64_t Integer(int column) const override {
        const char* const text = PQgetvalue(_result.get(), _row, column);
        std::int64_t value = 0;
        std::from_chars(text, text + PQgetlength(_result.get(), _row, column), value);
        return value;
    }

    std::string Text(int column) const override {
        return {PQgetvalue(_result.get(), _row, column),
                static_cast<std::size_t>(PQgetlength(_result.get(), _row, column))};
    }

    std::int64_t ChangedCount() const override {
        const char* const count = PQcmdTuples(_result.get());
        std::int64_t value = 0;
        std::from_chars(count, count + std::strlen(count), value);
        return value;
    }

private:
    Result _result;
    int _row = -1;
};

/// A statement's parameters, as libpq takes them.
struct Parameters {
    explicit Parameters(std::span<const Value> values) {
        for (const Value& value : values) {
            if (const auto* integer = std::get_if<std::int64_t>(&value)) {
                types.push_back(IntegerType);
                texts.push_back(std::to_string(*integer));
            } else {
                types.push_back(TextType);
                texts.emplace_back(std::get<std::string_view>(value));
            }
        }
        for (const std::string& text : texts)
            pointers.push_back(text.c_str());
    }

    int Count() const { return static_cast<int>(types.size()); }

    std::vector<Oid> types;
    std::vector<std::string> texts;
    std::vector<const char*> pointers;
};

/// Sends statements in batches, each in one round trip, and prepares each statement once. A
/// transaction begins with its first statement, and one that reads ends without waiting for the
/// answer, which is read before the next batch.
class PostgresConnection final : public Connection {
public:
    explicit PostgresConnection(const std::string& uri) : _connection(nullptr, &PQfinish) {
        const Options options = Parse(uri);
        for (const PQconninfoOption* option = options.get(); option->keyword; ++option) {
            if (std::string_view(option->keyword) == "password" && option->val && *option->val) {
                throw engine::Error("Give the database's password in PGPASSWORD or a .pgpass file, "
                                    "not in --database");
            }
        }
        // The URI's own settings take the place of the first three. A client gives a request up
        // after 10 s, so a statement that takes longer only holds the others up.
        const char* const keywords[] = {"connect_timeout", "application_name", "options",
                                        "dbname",          "client_encoding",  nullptr};
        const char* const values[] = {"10",        "zelkova-server", "-c statement_timeout=10s",
                                      uri.c_str(), "UTF8",           nullptr};
        _connection.reset(PQconnectdbParams(keywords, values, 1));
        if (PQstatus(_connection.get()) != CONNECTION_OK) {
            throw Outage("Cannot reach PostgreSQL: {}", OneLine(PQerrorMessage(_connection.get())));
        }
        PQsetNoticeProcessor(_connection.get(), &IgnoreNotice, nullptr);
        PQenterPipelineMode(_connection.get());
    }

    std::unique_ptr<Cursor> Run(const char* sql, std::span<const Value> values) override {
        if (_isInTransaction) return Send(sql, values);
        Begin(Access::Write);
        _begin = "BEGIN";
        try {
            std::unique_ptr<Cursor> cursor = Send(sql, values);
            Commit();
            return cursor;
        } catch (...) {
            RollBack();
            throw;
        }
    }

    void RunScript(const char* sql) override {
        // A script of several statements goes as one text, which a batch cannot carry.
        Drain();
        if (_begin) Require(Exchange(nullptr, nullptr).front());
        PQexitPipelineMode(_connection.get());
        const Result result(PQexec(_connection.get(), sql), &PQclear);
        PQenterPipelineMode(_connection.get());
        Require(result);
    }

    void Begin(Access access) override {
        _isInTransaction = true;
        _isReading = access == Access::Read;
        _begin = _isReading ? "BEGIN ISOLATION LEVEL REPEATABLE READ READ ONLY"
                            : "BEGIN ISOLATION LEVEL SERIALIZABLE";
    }

    void BeginUpgrade() override {
        Begin(Access::Write);
        // Each statement sees what the upgrades of other servers committed while it waited.
        _begin = "BEGIN ISOLATION LEVEL READ COMMITTED";
        const Value lock[] = {UpgradeLock};
        Send("SELECT pg_advisory_xact_lock(?)", lock);
    }

    void Commit() override {
        _isInTransaction = false;
        const bool isReading = std::exchange(_isReading, false);
        if (std::exchange(_begin, nullptr)) return;
        if (isReading) return SendUnanswered("COMMIT");
        const std::vector<Result> results = Exchange(nullptr, "COMMIT");
        Require(results.front());
        // That of a transaction in which a statement failed rolls back, and reports success.
        if (std::string_view(PQcmdStatus(results.front().get())) != "COMMIT")
            throw engine::Error("PostgreSQL rolled a transaction back");
    }

    void RollBack() override {
        _isInTransaction = false;
        _isReading = false;
        if (std::exchange(_begin, nullptr)) return;
        SendUnanswered("ROLLBACK");
    }

    bool IsSqlite() const override { return false; }

private:
    std::unique_ptr<Cursor> Send(const char* sql, std::span<const Value> values) {
        const Parameters parameters(values);
        std::string key = sql;
        for (const Oid type : parameters.types) {
            key += '\0';
            key += type == IntegerType ? 'i' : 't';
        }
        // A batch that begins the transaction may go again on a new connection: it has changed
        // nothing.
        const char* const begin = _begin;
        for (int attempt = 1;; ++attempt) {
            const bool isFirst = begin != nullptr;
            _begin = begin;
            Drain();
            if (isFirst && (_isBroken || PQstatus(_connection.get()) != CONNECTION_OK)) Reset();
            const auto prepared = _prepared.find(key);
            const bool isPreparing = prepared == _prepared.end();
            const std::string name =
                isPreparing ? fmt::format("s{}", _preparedCount) : prepared->second;
            std::vector<Result> results = Exchange(
                [&](PGconn* connection) {
                    int queued = 0;
                    if (isPreparing) {
                        if (!PQsendPrepare(connection, name.c_str(), Numbered(sql).c_str(),
                                           parameters.Count(), parameters.types.data()))
                            return 0;
                        ++queued;
                    }
                    if (!PQsendQueryPrepared(connection, name.c_str(), parameters.Count(),
                                             parameters.pointers.data(), nullptr, nullptr, 0))
                        return 0;
                    return queued + 1;
                },
                nullptr);
            if (isFirst && attempt == 1 && PQstatus(_connection.get()) != CONNECTION_OK) continue;
            const std::size_t begun = isFirst ? 1 : 0;
            if (isPreparing && results.size() > begun + 1 &&
                PQresultStatus(results[begun].get()) == PGRES_COMMAND_OK) {
                _prepared.emplace(std::move(key), name);
                ++_preparedCount;
            }
            for (const Result& result : results)
                Require(result);
            return std::make_unique<PostgresCursor>(std::move(results.back()));
        }
    }

    /// Sends in one batch the transaction's BEGIN if it is pending, the statements that `queue`
    /// queues, and `last`. `queue` returns how many it queued, 0 when it failed. Returns the first
    /// result of each.
    std::vector<Result> Exchange(const std::function<int(PGconn*)>& queue, const char* last) {
        PGconn* const connection = _connection.get();
        int count = 0;
        bool isQueued = true;
        const auto send = [&](const char* sql) {
            isQueued = isQueued && PQsendQueryParams(connection, sql, 0, nullptr, nullptr, nullptr,
                                                     nullptr, 0) == 1;
            count += isQueued ? 1 : 0;
        };
        if (const char* const begin = std::exchange(_begin, nullptr)) send(begin);
        if (queue && isQueued) {
            const int queued = queue(connection);
            isQueued = queued > 0;
            count += queued;
        }
        if (last) send(last);
        std::vector<Result> results;
        if (!isQueued || !PQpipelineSync(connection)) {
            // What is queued may never be answered, so the connection is given up.
            _isBroken = true;
            results.emplace_back(nullptr, &PQclear);
            return results;
        }
        for (int i = 0; i < count; ++i)
            results.push_back(Receive());
        ReceiveSync();
        return results;
    }

    /// Its answer is read before the next batch: whatever it says changes nothing.
    void SendUnanswered(const char* sql) {
        if (_isBroken || PQstatus(_connection.get()) != CONNECTION_OK) return;
        if (!PQsendQueryParams(_connection.get(), sql, 0, nullptr, nullptr, nullptr, nullptr, 0) ||
            !PQpipelineSync(_connection.get())) {
            _isBroken = true;
            return;
        }
        ++_unanswered;
    }

    void Drain() {
        for (; _unanswered > 0; --_unanswered) {
            Receive();
            ReceiveSync();
        }
    }

    /// The first result of a statement, and the rest of them read and dropped.
    Result Receive() {
        Result result(PQgetResult(_connection.get()), &PQclear);
        if (result) {
            while (PGresult* const more = PQgetResult(_connection.get()))
                PQclear(more);
        }
        return result;
    }

    void ReceiveSync() {
        const Result sync(PQgetResult(_connection.get()), &PQclear);
        if (!sync || PQresultStatus(sync.get()) != PGRES_PIPELINE_SYNC) _isBroken = true;
    }

    /// A connection that has been idle may have been lost unnoticed, say when the database server
    /// restarted.
    void Reset() {
        PQreset(_connection.get());
        PQenterPipelineMode(_connection.get());
        _prepared.clear();
        _preparedCount = 0;
        _unanswered = 0;
        _isBroken = false;
    }

    void Require(const Result& result) const {
        const ExecStatusType status = result ? PQresultStatus(result.get()) : PGRES_FATAL_ERROR;
        if (status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK) return;
        // The first line alone: the details may quote the values.
        const char* const message =
            result ? PQresultErrorField(result.get(), PG_DIAG_MESSAGE_PRIMARY) : nullptr;
        const std::string text = OneLine(message ? message : PQerrorMessage(_connection.get()));
        const char* const field = result ? PQresultErrorField(result.get(), PG_DIAG_SQLSTATE) : "";
        const std::string_view state = field ? field : "";
        if (IsCollision(state)) throw Collision("PostgreSQL: {}", text);
        if (state == ReadOnlyState) throw WriteWhileReading("PostgreSQL: {}", text);
        if (_isBroken || PQstatus(_connection.get()) == CONNECTION_BAD || IsOutage(state))
            throw Outage("PostgreSQL: {}", text);
        throw engine::Error("PostgreSQL: {}", text);
    }

    std::unique_ptr<PGconn, void (*)(PGconn*)> _connection;
    bool _isInTransaction = false;
    bool _isReading = false;
    /// Of the transaction, sent with its first statement.
    const char* _begin = nullptr;
    /// The names of the prepared statements, by their text and the types of their parameters.
    std::unordered_map<std::string, std::string> _prepared;
    int _preparedCount = 0;
    /// Batches whose answers are still to be read.
    int _unanswered = 0;
    /// When what was sent and what was read may no longer match.
    bool _isBroken = false;
};

} // namespace

std::unique_ptr<Connection> OpenPostgresql(const std::string& uri) {
    return std::make_unique<PostgresConnection>(uri);
}

std::string DescribePostgresql(const std::string& uri) {
    std::vector<std::string> settings;
    const Options options = Parse(uri);
    for (const PQconninfoOption* option = options.get(); option->keyword; ++option) {
        const std::string_view keyword = option->keyword;
        if ((keyword == "host" || keyword == "port" || keyword == "dbname" || keyword == "user") &&
            option->val) {
            settings.push_back(fmt::format("{}={}", keyword, option->val));
        }
    }
    return fmt::format("PostgreSQL ({})", fmt::join(settings, " "));
}

} // namespace server
