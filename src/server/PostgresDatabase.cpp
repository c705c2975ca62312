#include "engine/core/Text.h"
#include "server/Stores.h"

#include <fmt/format.h>
#include <libpq-fe.h>

#include <sys/socket.h>

#include <algorithm>
#include <charconv>
#include <cstring>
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

/// A client gives a request up after 10 s, so a statement that takes longer only holds the others
/// up. Each statement has an index to find its rows by, whatever its values, so it is planned once
/// when prepared: otherwise one whose LIMIT is a parameter, such as a board's rows, is planned
/// afresh at every run, which takes longer than running it. Planned for any values, a range such as
/// the rows ahead of a player is taken for a third of the board, which a small table would rather
/// read whole than by its index. A batch sent without BEGIN is a transaction that reads alone, from
/// one snapshot.
constexpr const char* SessionSettings =
    "-c statement_timeout=10s -c plan_cache_mode=force_generic_plan -c enable_seqscan=off "
    "-c default_transaction_isolation=repeatable\\ read -c default_transaction_read_only=on";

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

/// What the server answers to one statement, once its batch has gone.
struct Answer {
    Result result{nullptr, &PQclear};
    bool isIn = false;
};

class PostgresConnection;

/// Sends its statement's batch when its rows are first read.
class PostgresCursor final : public Cursor {
public:
    PostgresCursor(PostgresConnection& connection, std::shared_ptr<Answer> answer)
        : _connection(connection), _answer(std::move(answer)) {}

    bool Next() override {
        Await();
        return ++_row < PQntuples(_answer->result.get());
    }

    std::int64_t Integer(int column) const override {
        const char* const text = PQgetvalue(_answer->result.get(), _row, column);
        std::int64_t value = 0;
        std::from_chars(text, text + PQgetlength(_answer->result.get(), _row, column), value);
        return value;
    }

    std::string Text(int column) const override {
        return {PQgetvalue(_answer->result.get(), _row, column),
                static_cast<std::size_t>(PQgetlength(_answer->result.get(), _row, column))};
    }

    std::int64_t ChangedCount() const override {
        Await();
        const char* const count = PQcmdTuples(_answer->result.get());
        std::int64_t value = 0;
        std::from_chars(count, count + std::strlen(count), value);
        return value;
    }

private:
    void Await() const;

    PostgresConnection& _connection;
    std::shared_ptr<Answer> _answer;
    int _row = -1;
};

/// Gathers the statements of a transaction until the rows of one are read, and sends them in
/// one batch, a round trip in all; each statement is prepared once. A transaction that writes
/// begins with its first batch; one that reads is one batch, which PostgreSQL runs as a transaction
/// of its own, and runs again as one that writes if it needs another.
class PostgresConnection final : public Connection {
public:
    explicit PostgresConnection(const std::string& uri) : _connection(nullptr, &PQfinish) {
        const Options options = Parse(uri);
        std::string settings = SessionSettings;
        for (const PQconninfoOption* option = options.get(); option->keyword; ++option) {
            const std::string_view keyword = option->keyword;
            if (!option->val || !*option->val) continue;
            if (keyword == "password") {
                throw engine::Error("Give the database's password in PGPASSWORD or a .pgpass file, "
                                    "not in --database");
            }
            // Those of the URI come after the session's, so that where they name the same setting
            // the URI's holds, and the rest of the session's stay.
            if (keyword == "options") settings.append(" ").append(option->val);
        }
        // The URI's own settings take the place of the first two; the options come after it.
        const char* const keywords[] = {"connect_timeout", "application_name", "dbname",
                                        "options",         "client_encoding",  nullptr};
        const char* const values[] = {"10",   "zelkova-server", uri.c_str(), settings.c_str(),
                                      "UTF8", nullptr};
        _connection.reset(PQconnectdbParams(keywords, values, 1));
        if (PQstatus(_connection.get()) != CONNECTION_OK) {
            throw Outage("Cannot reach PostgreSQL: {}", OneLine(PQerrorMessage(_connection.get())));
        }
        PQsetNoticeProcessor(_connection.get(), &IgnoreNotice, nullptr);
        PQenterPipelineMode(_connection.get());
    }

    std::unique_ptr<Cursor> Run(const char* sql, std::span<const Value> values) override {
        if (_isInTransaction) return Queue(sql, values);
        Begin(Access::Write);
        _begin = "BEGIN ISOLATION LEVEL READ COMMITTED READ WRITE";
        try {
            std::unique_ptr<Cursor> cursor = Queue(sql, values);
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
        Send();
        PQexitPipelineMode(_connection.get());
        const Result result(PQexec(_connection.get(), sql), &PQclear);
        PQenterPipelineMode(_connection.get());
        Require(result);
    }

    void Begin(Access access) override {
        _isInTransaction = true;
        _isReading = access == Access::Read;
        // A read is the batch alone, a transaction of the connection's default kind that ends with
        // it, and needs neither BEGIN nor COMMIT.
        _begin = _isReading ? nullptr : "BEGIN ISOLATION LEVEL SERIALIZABLE READ WRITE";
    }

    void BeginUpgrade() override {
        Begin(Access::Write);
        // Each statement sees what the upgrades of other servers committed while it waited.
        _begin = "BEGIN ISOLATION LEVEL READ COMMITTED READ WRITE";
        const Value lock[] = {UpgradeLock};
        Queue("SELECT pg_advisory_xact_lock(?)", lock);
    }

    void Commit() override {
        if (_isReading) {
            Send();
            _isInTransaction = false;
            _isReading = false;
            _hasReadBatch = false;
            return;
        }
        _isInTransaction = false;
        if (_queued.empty() && std::exchange(_begin, nullptr)) return;
        const auto answer = std::make_shared<Answer>();
        _queued.push_back({"COMMIT", nullptr, answer});
        Send();
        // That of a transaction in which a statement failed rolls back, and reports success.
        if (std::string_view(PQcmdStatus(answer->result.get())) != "COMMIT")
            throw engine::Error("PostgreSQL rolled a transaction back");
    }

    void RollBack() override {
        _isInTransaction = false;
        const bool isReading = std::exchange(_isReading, false);
        _hasReadBatch = false;
        _queued.clear();
        if (std::exchange(_begin, nullptr) || isReading) return;
        SendUnanswered("ROLLBACK");
    }

    bool IsSqlite() const override { return false; }

    /// Sends the batch gathered, with the transaction's BEGIN if it is pending, and reads every
    /// answer; throws the first failure.
    void Send() {
        if (_queued.empty() && !_begin) return;
        if (_isReading && std::exchange(_hasReadBatch, true))
            throw BeyondReading("A transaction that reads would take a second round trip");
        std::vector<Queued> batch = std::exchange(_queued, {});
        // Before a batch that begins the transaction, or reads, nothing of it has gone, so it may
        // take a new connection. It may also go again on one if the old is lost while it waits for
        // the answers, unless it commits: the server may have committed before it was lost.
        const bool isFirst = _begin != nullptr || _isReading;
        const bool isRepeatable = isFirst && std::ranges::none_of(batch, [](const Queued& queued) {
                                      return std::string_view(queued.sql) == "COMMIT";
                                  });
        if (const char* const begin = std::exchange(_begin, nullptr))
            batch.insert(batch.begin(), Queued{begin, nullptr, nullptr});
        for (int attempt = 1;; ++attempt) {
            Drain();
            if (isFirst && HasServerSpoken()) _isBroken = true;
            if (isFirst && (_isBroken || PQstatus(_connection.get()) != CONNECTION_OK)) Reset();
            std::vector<Expected> expected;
            bool isSent = true;
            for (const Queued& queued : batch)
                isSent = isSent && Put(queued, expected);
            if (!isSent || !PQpipelineSync(_connection.get())) {
                // What is queued may never be answered, so the connection is given up.
                _isBroken = true;
                if (isRepeatable && attempt == 1) continue;
                Require(Result(nullptr, &PQclear));
            }
            for (Expected& awaited : expected)
                awaited.result = Receive();
            ReceiveSync();
            if (isRepeatable && attempt == 1 && PQstatus(_connection.get()) != CONNECTION_OK)
                continue;
            for (Expected& awaited : expected) {
                if (!awaited.preparedKey.empty() &&
                    PQresultStatus(awaited.result.get()) != PGRES_COMMAND_OK)
                    _prepared.erase(awaited.preparedKey);
            }
            for (Expected& awaited : expected) {
                Require(awaited.result);
                if (awaited.answer) {
                    awaited.answer->result = std::move(awaited.result);
                    awaited.answer->isIn = true;
                }
            }
            return;
        }
    }

private:
    /// Between batches the server speaks only to end the connection: it says why and closes it.
    bool HasServerSpoken() const {
        char byte = 0;
        return recv(PQsocket(_connection.get()), &byte, 1, MSG_PEEK | MSG_DONTWAIT) >= 0;
    }

    /// A statement of the batch being gathered, without parameters when it begins or ends a
    /// transaction.
    struct Queued {
        const char* sql;
        std::unique_ptr<Parameters> parameters;
        /// None for a statement whose rows nobody reads.
        std::shared_ptr<Answer> answer;
    };

    /// One answer that the server owes the batch sent, in order.
    struct Expected {
        std::shared_ptr<Answer> answer;
        Result result{nullptr, &PQclear};
        /// Of a statement being prepared, forgotten if that fails.
        std::string preparedKey;
    };

    std::unique_ptr<Cursor> Queue(const char* sql, std::span<const Value> values) {
        auto answer = std::make_shared<Answer>();
        _queued.push_back({sql, std::make_unique<Parameters>(values), answer});
        return std::make_unique<PostgresCursor>(*this, std::move(answer));
    }

    /// Puts the statement in libpq's buffer, preparing it first if it is new to the connection;
    /// false when that fails.
    bool Put(const Queued& queued, std::vector<Expected>& expected) {
        PGconn* const connection = _connection.get();
        if (!queued.parameters) {
            expected.push_back({queued.answer});
            return PQsendQueryParams(connection, queued.sql, 0, nullptr, nullptr, nullptr, nullptr,
                                     0) == 1;
        }
        const Parameters& parameters = *queued.parameters;
        std::string key = queued.sql;
        for (const Oid type : parameters.types) {
            key += '\0';
            key += type == IntegerType ? 'i' : 't';
        }
        const auto [prepared, isPreparing] =
            _prepared.try_emplace(key, fmt::format("s{}", _preparedCount));
        const std::string& name = prepared->second;
        if (isPreparing) {
            ++_preparedCount;
            expected.push_back({nullptr, Result(nullptr, &PQclear), key});
            if (!PQsendPrepare(connection, name.c_str(), Numbered(queued.sql).c_str(),
                               parameters.Count(), parameters.types.data()))
                return false;
        }
        expected.push_back({queued.answer});
        return PQsendQueryPrepared(connection, name.c_str(), parameters.Count(),
                                   parameters.pointers.data(), nullptr, nullptr, 0) == 1;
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
        if (state == ReadOnlyState) throw BeyondReading("PostgreSQL: {}", text);
        if (_isBroken || PQstatus(_connection.get()) == CONNECTION_BAD || IsOutage(state))
            throw Outage("PostgreSQL: {}", text);
        throw engine::Error("PostgreSQL: {}", text);
    }

    std::unique_ptr<PGconn, void (*)(PGconn*)> _connection;
    bool _isInTransaction = false;
    bool _isReading = false;
    /// When the batch of a transaction that reads has gone.
    bool _hasReadBatch = false;
    /// Of the transaction, sent with its first batch.
    const char* _begin = nullptr;
    std::vector<Queued> _queued;
    /// The names of the prepared statements, by their text and the types of their parameters.
    std::unordered_map<std::string, std::string> _prepared;
    int _preparedCount = 0;
    /// Batches whose answers are still to be read.
    int _unanswered = 0;
    /// When what was sent and what was read may no longer match.
    bool _isBroken = false;
};

void PostgresCursor::Await() const {
    if (!_answer->isIn) _connection.Send();
    if (!_answer->isIn) throw engine::Error("PostgreSQL: rows read after their transaction ended");
}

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
