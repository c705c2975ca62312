#include "engine/core/Text.h"
#include "server/Stores.h"

#include <fmt/format.h>
#include <libpq-fe.h>

#include <charconv>
#include <cstring>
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

class PostgresDatabase final : public Database {
public:
    explicit PostgresDatabase(const std::string& uri) : _connection(nullptr, &PQfinish) {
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
            throw engine::Error("Cannot reach PostgreSQL: {}",
                                OneLine(PQerrorMessage(_connection.get())));
        }
        PQsetNoticeProcessor(_connection.get(), &IgnoreNotice, nullptr);
    }

protected:
    std::unique_ptr<Cursor> Run(const char* sql, std::span<const Value> values) override {
        if (_isInTransaction) return Send(sql, values);
        // On its own, a statement could not tell a connection lost while idle from one lost while
        // it ran. Its own transaction begins where that is told harmlessly.
        BeginAnew("BEGIN");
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
        Reconnect();
        Require(Result(PQexec(_connection.get(), sql), &PQclear));
    }

    void Begin() override { BeginAnew("BEGIN ISOLATION LEVEL SERIALIZABLE"); }

    void BeginUpgrade() override {
        // Each statement sees what the upgrades of other servers committed while it waited.
        BeginAnew("BEGIN ISOLATION LEVEL READ COMMITTED");
        Execute("SELECT pg_advisory_xact_lock(?)", UpgradeLock);
    }

    void Commit() override {
        _isInTransaction = false;
        const Result result(PQexec(_connection.get(), "COMMIT"), &PQclear);
        Require(result);
        // That of a transaction in which a statement failed rolls back, and reports success.
        if (std::string_view(PQcmdStatus(result.get())) != "COMMIT")
            throw engine::Error("PostgreSQL rolled a transaction back");
    }

    void RollBack() override {
        _isInTransaction = false;
        Result(PQexec(_connection.get(), "ROLLBACK"), &PQclear);
    }

    bool IsSqlite() const override { return false; }

private:
    std::unique_ptr<Cursor> Send(const char* sql, std::span<const Value> values) {
        std::vector<Oid> types;
        std::vector<std::string> texts;
        for (const Value& value : values) {
            if (const auto* integer = std::get_if<std::int64_t>(&value)) {
                types.push_back(IntegerType);
                texts.push_back(std::to_string(*integer));
            } else {
                types.push_back(TextType);
                texts.emplace_back(std::get<std::string_view>(value));
            }
        }
        std::vector<const char*> pointers;
        for (const std::string& text : texts)
            pointers.push_back(text.c_str());
        Result result(PQexecParams(_connection.get(), Numbered(sql).c_str(),
                                   static_cast<int>(values.size()), types.data(), pointers.data(),
                                   nullptr, nullptr, 0),
                      &PQclear);
        Require(result);
        return std::make_unique<PostgresCursor>(std::move(result));
    }

    /// A connection that has been idle may have been lost unnoticed, say when the database server
    /// restarted. Nothing has been asked of it yet, so the transaction can begin on a new one.
    void BeginAnew(const char* sql) {
        Reconnect();
        Result result(PQexec(_connection.get(), sql), &PQclear);
        if (PQstatus(_connection.get()) == CONNECTION_BAD) {
            PQreset(_connection.get());
            result.reset(PQexec(_connection.get(), sql));
        }
        Require(result);
        _isInTransaction = true;
    }

    /// After a lost connection; never inside a transaction, whose statements would run outside it.
    void Reconnect() {
        if (PQstatus(_connection.get()) == CONNECTION_OK || _isInTransaction) return;
        PQreset(_connection.get());
    }

    void Require(const Result& result) const {
        const ExecStatusType status = result ? PQresultStatus(result.get()) : PGRES_FATAL_ERROR;
        if (status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK) return;
        // The first line alone: the details may quote the values.
        const char* const message =
            result ? PQresultErrorField(result.get(), PG_DIAG_MESSAGE_PRIMARY) : nullptr;
        const std::string text = OneLine(message ? message : PQerrorMessage(_connection.get()));
        const char* const state = result ? PQresultErrorField(result.get(), PG_DIAG_SQLSTATE) : "";
        if (IsCollision(state ? state : "")) throw Collision("PostgreSQL: {}", text);
        if (PQstatus(_connection.get()) == CONNECTION_BAD || IsOutage(state ? state : "")) {
            throw Outage("PostgreSQL: {}", text);
        }
        throw engine::Error("PostgreSQL: {}", text);
    }

    std::unique_ptr<PGconn, void (*)(PGconn*)> _connection;
    bool _isInTransaction = false;
};

} // namespace

std::unique_ptr<Database> OpenPostgresql(const std::string& uri) {
    return std::make_unique<PostgresDatabase>(uri);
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
