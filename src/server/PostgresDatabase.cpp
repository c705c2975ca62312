#include "server/PostgresTerms.h"
#include "server/Stores.h"

#include <fmt/format.h>

#include <sys/socket.h>

#include <algorithm>
#include <charconv>
#include <cstring>
#include <unordered_map>
#include <utility>
#include <vector>

namespace server {
namespace {

using postgres::IntegerType;
using postgres::Parameters;
using postgres::Result;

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
    explicit PostgresConnection(const std::string& uri) : _connection(postgres::Connect(uri)) {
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
        const Value lock[] = {postgres::UpgradeLock};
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
            if (!PQsendPrepare(connection, name.c_str(), postgres::Numbered(queued.sql).c_str(),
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
        postgres::Require(result.get(), _connection.get(), _isBroken);
    }

    postgres::Link _connection;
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

} // namespace server
