#include "server/accounts/AccountService.h"

#include "engine/core/Crypto.h"
#include "engine/services/DeviceCredential.h"
#include "server/Names.h"

#include <algorithm>
#include <limits>

namespace server {
namespace {

using engine::Json;
using namespace std::chrono_literals;

constexpr int MaxKeyLength = 100;
constexpr int MaxRowCount = 100;
/// The game counts XP in 32 bits.
constexpr std::int64_t MaxXp = std::numeric_limits<std::int32_t>::max();
constexpr std::string_view ScoreEventEnding = "SoloScore";
constexpr std::string_view BoardEnding = "Solo";
/// The game posts only to the boards of its own scenarios, which are far fewer.
constexpr std::int64_t MaxBoardsPerPlayer = 200;
/// A device makes one account once. A school's room of computers or a mobile network's shared
/// address starts a hundred at once; a crowd invented at one address makes 120 an hour, under
/// 10 MB with all their boards at 0.4 KB a row.
constexpr int NewAccountsPerAddress = 100;
constexpr auto NewAccountInterval = 30s;

/// Those that only read, unless they make the account.
bool IsReading(std::string_view operation) {
    return operation == "details" || operation == "top" || operation == "around";
}

// A better score replaces its player's row, so `post` always orders the rows by when they came.
// The first step of SQLite is also taken by files that hold its tables without a version.
constexpr Database::Step Steps[] = {
    {
        R"(
        CREATE TABLE IF NOT EXISTS players (
            id INTEGER PRIMARY KEY,
            device TEXT NOT NULL UNIQUE,
            secret_hash TEXT NOT NULL,
            name TEXT NOT NULL DEFAULT '',
            xp INTEGER NOT NULL DEFAULT 0);
        CREATE TABLE IF NOT EXISTS scores (
            post INTEGER PRIMARY KEY AUTOINCREMENT,
            board TEXT NOT NULL,
            player INTEGER NOT NULL REFERENCES players,
            xp_earned INTEGER NOT NULL,
            xp_total INTEGER NOT NULL,
            UNIQUE (board, player));
        CREATE INDEX IF NOT EXISTS ranking ON scores (board, xp_earned DESC, post);
    )",
        R"(
        CREATE TABLE players (
            id BIGINT GENERATED ALWAYS AS IDENTITY PRIMARY KEY,
            device TEXT NOT NULL UNIQUE,
            secret_hash TEXT NOT NULL,
            name TEXT NOT NULL DEFAULT '',
            xp BIGINT NOT NULL DEFAULT 0);
        CREATE TABLE scores (
            post BIGINT GENERATED ALWAYS AS IDENTITY PRIMARY KEY,
            board TEXT NOT NULL,
            player BIGINT NOT NULL REFERENCES players,
            xp_earned BIGINT NOT NULL,
            xp_total BIGINT NOT NULL,
            UNIQUE (board, player));
        CREATE INDEX ranking ON scores (board, xp_earned DESC, post);
    )",
    },
    {
        // Counting a player's boards without it reads the whole table, which a serializable
        // transaction then holds against every other player's post.
        "CREATE INDEX IF NOT EXISTS boards_of_player ON scores (player);",
        "CREATE INDEX IF NOT EXISTS boards_of_player ON scores (player);",
    }};

} // namespace

AccountService::AccountService(const Store& store)
    : _database(Database::Open(store, "accounts", Steps)),
      _newAccounts(NewAccountsPerAddress, NewAccountInterval) {}

Json AccountService::Handle(std::string_view operation, std::string_view credential,
                            const RequestBody& body, std::string_view address) {
    // A transaction tried again must not count the same new account twice, and one that made
    // none in the end, having found the account made by another server or been refused, counts
    // for nothing.
    NewAccount newAccount;
    // A name that may not be given makes no account: only a player who has kept it may send it.
    const bool isNaming = operation == "authenticate" || operation == "rename";
    const std::optional<std::string> objection =
        isNaming ? Names::DisplayNameObjection(body.Text("displayName")) : std::nullopt;
    try {
        const Access access = IsReading(operation) ? Access::Read : Access::Write;
        Json answer = _database->Transact(access, [&] {
            newAccount.isMade = false;
            const PlayerId player = Identify(credential, address, objection, newAccount);
            return Operate(operation, player, body);
        });
        if (newAccount.isCounted && !newAccount.isMade) _newAccounts.Give(address);
        return answer;
    } catch (...) {
        if (newAccount.isCounted) _newAccounts.Give(address);
        throw;
    }
}

Json AccountService::Operate(std::string_view operation, PlayerId player, const RequestBody& body) {
    if (operation == "authenticate") return Authenticate(player, body);
    if (operation == "rename") return Rename(player, body);
    if (operation == "details") return Details(player);
    if (operation == "event") return LogEvent(player, body);
    if (operation == "top") return Top(body);
    if (operation == "around") return Around(player, body);
    throw Refusal(Status::NotFound, "No such operation");
}

AccountService::PlayerId AccountService::Identify(std::string_view credential,
                                                  std::string_view address,
                                                  const std::optional<std::string>& objection,
                                                  NewAccount& newAccount) {
    const auto device = engine::DeviceCredential::Parse(credential);
    if (!device) throw Refusal(Status::Unauthorized, "No valid device credential");

    // The secret is 256 random bits: salting and stretching would add nothing.
    const std::string hash = engine::Crypto::Hex(engine::Crypto::Sha256(device->secret));
    const auto find = [&]() -> std::optional<std::pair<PlayerId, std::string>> {
        Rows row =
            _database->Query("SELECT id, secret_hash FROM players WHERE device = ?", device->id);
        if (!row.Next()) return std::nullopt;
        return std::pair(row.Integer(0), row.Text(1));
    };
    auto found = find();
    if (!found && objection) throw Refusal(Status::BadRequest, *objection);
    if (!found) {
        if (!newAccount.isCounted) {
            if (const int seconds = _newAccounts.Take(address)) {
                throw Refusal(Status::TooManyRequests,
                              fmt::format("Too many new accounts; try again in {} s", seconds),
                              seconds);
            }
            newAccount.isCounted = true;
        }
        newAccount.isMade = true;
        _database->Execute("INSERT INTO players (device, secret_hash) VALUES (?, ?)", device->id,
                           hash);
        found = find();
    }
    if (!found || !AreDigestsEqual(found->second, hash)) {
        throw Refusal(Status::Unauthorized, "Wrong device secret");
    }
    return found->first;
}

Json AccountService::Authenticate(PlayerId player, const RequestBody& body) {
    // The name a device sends with its login is the one it made up for itself: it names only an
    // account that has none yet, so a reinstalled game keeps the name the player chose.
    Rows stored = _database->Query("SELECT name FROM players WHERE id = ?", player);
    if (stored.Next() && !stored.Text(0).empty()) return Details(player);
    return Rename(player, body);
}

Json AccountService::Rename(PlayerId player, const RequestBody& body) {
    const std::string name = body.Text("displayName");
    Rows stored = _database->Query("SELECT name FROM players WHERE id = ?", player);
    // A name kept from before the rules stays the player's.
    const bool isKept = stored.Next() && stored.Text(0) == name;
    if (const auto objection = Names::DisplayNameObjection(name); objection && !isKept) {
        throw Refusal(Status::BadRequest, *objection);
    }
    _database->Execute("UPDATE players SET name = ? WHERE id = ?", name, player);
    return Details(player);
}

Json AccountService::Details(PlayerId player) {
    Rows row = _database->Query("SELECT name, xp FROM players WHERE id = ?", player);
    row.Next();
    return Json::Object({{"userId", std::to_string(player)},
                         {"displayName", row.Text(0)},
                         {"scriptData", Json::Object({{"xp", row.Integer(1)}})}});
}

Json AccountService::LogEvent(PlayerId player, const RequestBody& body) {
    const std::string key = body.Text("key", MaxKeyLength);
    const RequestBody attributes = body.Object("attributes");
    if (key == "earnxp") {
        _database->Execute(
            "UPDATE players SET xp = CASE WHEN xp > ?1 - ?2 THEN ?1 ELSE xp + ?2 END WHERE id = ?3",
            MaxXp, attributes.Integer("xp", 0, MaxXp), player);
    } else if (key.ends_with(ScoreEventEnding)) {
        PostScore(player, key.substr(0, key.size() - ScoreEventEnding.size()).append(BoardEnding),
                  attributes);
    } else {
        throw Refusal(Status::BadRequest, "No such event");
    }
    return Json::Object();
}

void AccountService::PostScore(PlayerId player, std::string_view board,
                               const RequestBody& attributes) {
    const bool isNewBoard =
        !_database->Query("SELECT 1 FROM scores WHERE board = ? AND player = ?", board, player)
             .Next();
    if (isNewBoard) {
        Rows boards = _database->Query("SELECT count(*) FROM scores WHERE player = ?", player);
        if (boards.Next() && boards.Integer(0) >= MaxBoardsPerPlayer) {
            throw Refusal(Status::Forbidden,
                          fmt::format("Scores are kept on {} boards a player", MaxBoardsPerPlayer));
        }
    }
    const std::int64_t earned = attributes.Integer("XpEarned", 0, MaxXp);
    const std::int64_t total = attributes.Integer("XpTotal", 0, MaxXp);
    _database->Execute("DELETE FROM scores WHERE board = ? AND player = ? AND xp_earned < ?", board,
                       player, earned);
    _database->Execute(R"(
        INSERT INTO scores (board, player, xp_earned, xp_total) VALUES (?, ?, ?, ?)
        ON CONFLICT (board, player) DO NOTHING)",
                       board, player, earned, total);
}

Json AccountService::Top(const RequestBody& body) {
    return BoardRows(body.Text("board", MaxKeyLength), 1, body.Integer("count", 0, MaxRowCount));
}

Json AccountService::Around(PlayerId player, const RequestBody& body) {
    const std::string board = body.Text("board", MaxKeyLength);
    const std::int64_t count = body.Integer("count", 0, MaxRowCount);
    // The rows ahead of the player's are counted in the ranking's index.
    Rows row = _database->Query(R"(
        SELECT 1 +
            (SELECT count(*) FROM scores WHERE board = ?1 AND xp_earned > own.xp_earned) +
            (SELECT count(*) FROM scores
             WHERE board = ?1 AND xp_earned = own.xp_earned AND post < own.post)
        FROM scores AS own WHERE board = ?1 AND player = ?2)",
                                board, player);
    if (!row.Next()) return Json::Object({{"rows", Json::Array()}});
    const std::int64_t rank = row.Integer(0);
    return BoardRows(board, std::max<std::int64_t>(rank - count, 1), rank + count);
}

Json AccountService::BoardRows(std::string_view board, std::int64_t firstRank,
                               std::int64_t lastRank) {
    Rows row = _database->Query(R"(
        SELECT player, name, xp_earned, xp_total FROM scores JOIN players ON id = player
        WHERE board = ? ORDER BY xp_earned DESC, post LIMIT ? OFFSET ?)",
                                board, lastRank - firstRank + 1, firstRank - 1);
    Json rows = Json::Array();
    for (std::int64_t rank = firstRank; row.Next(); ++rank) {
        const Json data = Json::Object({{"XpEarned", row.Integer(2)}, {"XpTotal", row.Integer(3)}});
        rows.Append(Json::Object({{"rank", rank},
                                  {"userId", std::to_string(row.Integer(0))},
                                  {"userName", row.Text(1)},
                                  {"data", data}}));
    }
    return Json::Object({{"rows", rows}});
}

} // namespace server
