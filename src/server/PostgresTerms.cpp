#include "server/PostgresTerms.h"

#include "engine/core/Text.h"
#include "server/Stores.h"

#include <fmt/format.h>

namespace server {
namespace postgres {
namespace {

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

using Options = std::unique_ptr<PQconninfoOption, void (*)(PQconninfoOption*)>;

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

} // namespace

Link Connect(const std::string& uri) {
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
    Link connection(PQconnectdbParams(keywords, values, 1), &PQfinish);
    if (PQstatus(connection.get()) != CONNECTION_OK) {
        throw Outage("Cannot reach PostgreSQL: {}", OneLine(PQerrorMessage(connection.get())));
    }
    PQsetNoticeProcessor(connection.get(), &IgnoreNotice, nullptr);
    return connection;
}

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

Parameters::Parameters(std::span<const Value> values) {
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

void Require(const PGresult* result, PGconn* connection, bool isBroken) {
    const ExecStatusType status = result ? PQresultStatus(result) : PGRES_FATAL_ERROR;
    if (status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK) return;
    // The first line alone: the details may quote the values.
    const char* const message =
        result ? PQresultErrorField(result, PG_DIAG_MESSAGE_PRIMARY) : nullptr;
    const std::string text = OneLine(message ? message : PQerrorMessage(connection));
    const char* const field = result ? PQresultErrorField(result, PG_DIAG_SQLSTATE) : "";
    const std::string_view state = field ? field : "";
    if (IsCollision(state)) throw Collision("PostgreSQL: {}", text);
    if (state == ReadOnlyState) throw BeyondReading("PostgreSQL: {}", text);
    if (isBroken || PQstatus(connection) == CONNECTION_BAD || IsOutage(state))
        throw Outage("PostgreSQL: {}", text);
    throw engine::Error("PostgreSQL: {}", text);
}

} // namespace postgres

std::string DescribePostgresql(const std::string& uri) {
    std::vector<std::string> settings;
    const postgres::Options options = postgres::Parse(uri);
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
