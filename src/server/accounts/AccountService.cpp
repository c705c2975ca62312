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
/// Those that a server remembers, about 15 MB of them, forgotten all at once when that is full.
constexpr std::size_t MaxKnownAccounts = 1 << 16;

/// The board that an event of that key, ending in `ScoreEventEnding`, posts to.
std::string BoardOf(std::string_view key) {
    return std::string(key.substr(0, key.size() - ScoreEventEnding.size())).append(BoardEnding);
}

/// Those that only read, unless they make the account.
bool IsReading(std::string_view operation) {
    return operation == "details" || operation == "top" || operation == "around";
}

/// `bands` tallies each board's rows by their XP earned in bands of this many, so that a rank
/// counts the rows of its own band alone; this game's scores fall in a few dozen bands. The step
/// that makes the table writes it too.
constexpr std::int64_t BandWidth = 16;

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
    },
    {
        // A row's standing orders the board best first, so that the rows ahead of a player, or
        // behind, are one run of the ranking's index. The tallies are of bands of `BandWidth`.
        R"(
        ALTER TABLE scores ADD COLUMN standing INTEGER GENERATED ALWAYS AS (-xp_earned) VIRTUAL;
        DROP INDEX ranking;
        CREATE INDEX ranking ON scores (board, standing, post);
        CREATE TABLE bands (
            board TEXT NOT NULL,
            band INTEGER NOT NULL,
            tally INTEGER NOT NULL,
            PRIMARY KEY (board, band)) WITHOUT ROWID;
        INSERT INTO bands
            SELECT board, xp_earned / 16, count(*) FROM scores GROUP BY board, xp_earned / 16;
    )",
        R"(
        ALTER TABLE scores ADD COLUMN standing BIGINT GENERATED ALWAYS AS (-xp_earned) STORED;
        DROP INDEX ranking;
        CREATE INDEX ranking ON scores (board, standing, post);
        CREATE TABLE bands (
            board TEXT NOT NULL,
            band BIGINT NOT NULL,
            tally BIGINT NOT NULL,
            PRIMARY KEY (board, band));
        INSERT INTO bands
            SELECT board, xp_earned / 16, count(*) FROM scores GROUP BY board, xp_earned / 16;
    )",
    },
    {
        // A row keeps its player's name, so that reading a board reads no other table; a rename
        // renames the player's rows with him.
        R"(
        ALTER TABLE scores ADD COLUMN name TEXT NOT NULL DEFAULT '';
        UPDATE scores SET name = (SELECT name FROM players WHERE id = scores.player);
    )",
        R"(
        ALTER TABLE scores ADD COLUMN name TEXT NOT NULL DEFAULT '';
        UPDATE scores SET name = (SELECT name FROM players WHERE id = scores.player);
    )",
    }};

} // namespace

AccountService::AccountService(const Store& store)
    : _database(Database::Open(store, "accounts", Steps)),
      _newAccounts(NewAccountsPerAddress, NewAccountInterval) {}

Json AccountService::Handle(std::string_view operation, std::string_view credential,
                            const RequestBody& body, std::string_view address) {
    const auto device = engine::DeviceCredential::Parse(credential);
    if (!device) throw Refusal(Status::Unauthorized, "No valid device credential");
    // The secret is 256 random bits: salting and stretching would add nothing.
    const Caller caller{device->id, engine::Crypto::Hex(engine::Crypto::Sha256(device->secret))};
    // A transaction tried again must not count the same new account twice, and one that made
    // none in the end, having found the account made by another server or been refused, counts
    // for nothing.
    NewAccount newAccount;
    // A name that may not be given makes no account: only a player who has kept it may send it.
    const bool isNaming = operation == "authenticate" || operation == "rename";
    const std::optional<std::string> objection =
        isNaming ? Names::DisplayNameObjection(body.Text("displayName")) : std::nullopt;
    if (operation == "event" && BeatsNoBest(caller, body)) return Json::Object();
    try {
        const Access access = IsReading(operation) ? Access::Read : Access::Write;
        Json answer = _database->Transact(access, [&] {
            newAccount.isMade = false;
            caller.checked.reset();
            if (std::optional<Json> done = Operate(operation, caller, body)) return *done;
            MakeAccount(caller, address, objection, newAccount);
            if (std::optional<Json> done = Operate(operation, caller, body)) return *done;
            throw engine::Error("The account just made is missing");
        });
        if (newAccount.isCounted && !newAccount.isMade) _newAccounts.Give(address);
        Remember(caller);
        return answer;
    } catch (...) {
        if (newAccount.isCounted) _newAccounts.Give(address);
        throw;
    }
}

std::optional<Json> AccountService::Operate(std::string_view operation, const Caller& caller,
                                            const RequestBody& body) {
    if (operation == "authenticate") return Authenticate(caller, body);
    if (operation == "rename") return Rename(caller, body);
    if (operation == "details") return Details(caller);
    if (operation == "event") return LogEvent(caller, body);
    if (operation == "top") return Top(caller, body);
    if (operation == "around") return Around(caller, body);
    throw Refusal(Status::NotFound, "No such operation");
}

Rows AccountService::Account(const Caller& caller) {
    return _database->Query("SELECT id, secret_hash, name, xp FROM players WHERE device = ?",
                            caller.device);
}

std::optional<AccountService::PlayerId> AccountService::Check(Rows& account, const Caller& caller) {
    if (!account.Next()) return std::nullopt;
    if (!AreDigestsEqual(account.Text(1), caller.secretHash))
        throw Refusal(Status::Unauthorized, "Wrong device secret");
    caller.checked = account.Integer(0);
    return caller.checked;
}

std::optional<AccountService::PlayerId> AccountService::Remembered(const Caller& caller) const {
    const std::shared_lock lock(_knownMutex);
    const auto known = _known.find(std::string(caller.device));
    if (known == _known.end()) return std::nullopt;
    if (!AreDigestsEqual(known->second.secretHash, caller.secretHash))
        throw Refusal(Status::Unauthorized, "Wrong device secret");
    caller.checked = known->second.id;
    return caller.checked;
}

void AccountService::Remember(const Caller& caller) {
    if (!caller.checked) return;
    {
        const std::shared_lock lock(_knownMutex);
        if (_known.contains(std::string(caller.device))) return;
    }
    const std::scoped_lock lock(_knownMutex);
    if (_known.size() >= MaxKnownAccounts) _known.clear();
    _known.try_emplace(std::string(caller.device), Known{*caller.checked, caller.secretHash});
}

void AccountService::MakeAccount(const Caller& caller, std::string_view address,
                                 const std::optional<std::string>& objection,
                                 NewAccount& newAccount) {
    if (objection) throw Refusal(Status::BadRequest, *objection);
    if (!newAccount.isCounted) {
        if (const int seconds = _newAccounts.Take(address)) {
            throw Refusal(Status::TooManyRequests,
                          fmt::format("Too many new accounts; try again in {} s", seconds),
                          seconds);
        }
        newAccount.isCounted = true;
    }
    newAccount.isMade = true;
    _database->Execute("INSERT INTO players (device, secret_hash) VALUES (?, ?)", caller.device,
                       caller.secretHash);
}

std::optional<Json> AccountService::Authenticate(const Caller& caller, const RequestBody& body) {
    Rows account = Account(caller);
    const std::optional<PlayerId> player = Check(account, caller);
    if (!player) return std::nullopt;
    // The name a device sends with its login is the one it made up for itself: it names only an
    // account that has none yet, so a reinstalled game keeps the name the player chose.
    if (!account.Text(2).empty()) return DetailsOf(*player, account.Text(2), account.Integer(3));
    return Rename(*player, account.Text(2), body);
}

std::optional<Json> AccountService::Rename(const Caller& caller, const RequestBody& body) {
    Rows account = Account(caller);
    const std::optional<PlayerId> player = Check(account, caller);
    if (!player) return std::nullopt;
    return Rename(*player, account.Text(2), body);
}

Json AccountService::Rename(PlayerId player, std::string_view storedName, const RequestBody& body) {
    const std::string name = body.Text("displayName");
    // A name kept from before the rules stays the player's.
    if (const auto objection = Names::DisplayNameObjection(name); objection && storedName != name)
        throw Refusal(Status::BadRequest, *objection);
    Rows row =
        _database->Query("UPDATE players SET name = ? WHERE id = ? RETURNING xp", name, player);
    // A name set again as it was rewrites none of the player's rows.
    Rows scores = _database->Query("UPDATE scores SET name = ?1 WHERE player = ?2 AND name <> ?1",
                                   name, player);
    row.Next();
    scores.Next();
    return DetailsOf(player, name, row.Integer(0));
}

std::optional<Json> AccountService::Details(const Caller& caller) {
    Rows account = Account(caller);
    const std::optional<PlayerId> player = Check(account, caller);
    if (!player) return std::nullopt;
    return DetailsOf(*player, account.Text(2), account.Integer(3));
}

Json AccountService::DetailsOf(PlayerId player, std::string_view name, std::int64_t xp) {
    return Json::Object({{"userId", std::to_string(player)},
                         {"displayName", name},
                         {"scriptData", Json::Object({{"xp", xp}})}});
}

std::optional<Json> AccountService::LogEvent(const Caller& caller, const RequestBody& body) {
    const std::string key = body.Text("key", MaxKeyLength);
    const RequestBody attributes = body.Object("attributes");
    if (key == "earnxp") {
        const std::int64_t xp = attributes.Integer("xp", 0, MaxXp);
        Rows account = Account(caller);
        Rows earned = _database->Query(
            "UPDATE players SET xp = CASE WHEN xp > ?1 - ?2 THEN ?1 ELSE xp + ?2 END "
            "WHERE device = ?3",
            MaxXp, xp, caller.device);
        if (!Check(account, caller)) return std::nullopt;
        earned.Next();
    } else if (key.ends_with(ScoreEventEnding)) {
        if (!PostScore(caller, BoardOf(key), attributes)) return std::nullopt;
    } else {
        throw Refusal(Status::BadRequest, "No such event");
    }
    return Json::Object();
}

bool AccountService::BeatsNoBest(const Caller& caller, const RequestBody& body) {
    const std::string key = body.Text("key", MaxKeyLength);
    if (!key.ends_with(ScoreEventEnding)) return false;
    const RequestBody attributes = body.Object("attributes");
    const std::int64_t earned = attributes.Integer("XpEarned", 0, MaxXp);
    // Refused here as the post would refuse it.
    attributes.Integer("XpTotal", 0, MaxXp);
    const bool beatsNone = _database->Transact(Access::Read, [&] {
        if (const std::optional<PlayerId> player = Remembered(caller)) {
            Rows best =
                _database->Query("SELECT xp_earned FROM scores WHERE board = ? AND player = ?",
                                 BoardOf(key), *player);
            return best.Next() && best.Integer(0) >= earned;
        }
        Rows account = Account(caller);
        Rows best = _database->Query(
            "SELECT xp_earned FROM scores "
            "WHERE board = ? AND player = (SELECT id FROM players WHERE device = ?)",
            BoardOf(key), caller.device);
        return Check(account, caller).has_value() && best.Next() && best.Integer(0) >= earned;
    });
    Remember(caller);
    return beatsNone;
}

bool AccountService::PostScore(const Caller& caller, std::string_view board,
                               const RequestBody& attributes) {
    const std::int64_t earned = attributes.Integer("XpEarned", 0, MaxXp);
    const std::int64_t total = attributes.Integer("XpTotal", 0, MaxXp);
    // The statements are sent together and read in turn, so a post over the limit is undone with
    // the transaction. The boards are counted only for a board new to the player: the count reads
    // the player's rows, which a serializable transaction then holds against his other posts. A
    // better score takes its player's row from the tally of the old one's band to its own.
    Rows account = Account(caller);
    Rows boards = _database->Query(R"(
        SELECT count(*) FROM scores WHERE player = (SELECT id FROM players WHERE device = ?2)
        AND NOT EXISTS (SELECT 1 FROM scores
                        WHERE board = ?1 AND player = (SELECT id FROM players WHERE device = ?2)))",
                                   board, caller.device);
    Rows leaving = _database->Query(R"(
        UPDATE bands SET tally = tally - 1
        WHERE board = ?1 AND band = (
            SELECT xp_earned / ?4 FROM scores
            WHERE board = ?1 AND player = (SELECT id FROM players WHERE device = ?2)
                AND xp_earned < ?3))",
                                    board, caller.device, earned, BandWidth);
    Rows entering = _database->Query(R"(
        INSERT INTO bands (board, band, tally)
        SELECT ?1, ?3 / ?4, 1 FROM players
        WHERE device = ?2 AND NOT EXISTS (SELECT 1 FROM scores
                                          WHERE board = ?1 AND player = players.id
                                              AND xp_earned >= ?3)
        ON CONFLICT (board, band) DO UPDATE SET tally = bands.tally + 1)",
                                     board, caller.device, earned, BandWidth);
    Rows beaten = _database->Query(R"(
        DELETE FROM scores
        WHERE board = ?1 AND player = (SELECT id FROM players WHERE device = ?2) AND xp_earned < ?3)",
                                   board, caller.device, earned);
    Rows posted = _database->Query(R"(
        INSERT INTO scores (board, player, xp_earned, xp_total, name)
        SELECT ?1, id, ?3, ?4, name FROM players WHERE device = ?2
        ON CONFLICT (board, player) DO NOTHING)",
                                   board, caller.device, earned, total);
    if (!Check(account, caller)) return false;
    if (boards.Next() && boards.Integer(0) >= MaxBoardsPerPlayer) {
        throw Refusal(Status::Forbidden,
                      fmt::format("Scores are kept on {} boards a player", MaxBoardsPerPlayer));
    }
    leaving.Next();
    entering.Next();
    beaten.Next();
    posted.Next();
    return true;
}

std::optional<Json> AccountService::Top(const Caller& caller, const RequestBody& body) {
    const std::string board = body.Text("board", MaxKeyLength);
    const std::int64_t count = body.Integer("count", 0, MaxRowCount);
    const char* const sql = R"(
        SELECT player, name, xp_earned, xp_total FROM scores
        WHERE board = ? ORDER BY standing, post LIMIT ?)";
    if (Remembered(caller)) {
        Rows rows = _database->Query(sql, board, count);
        return BoardRows(Entries(rows), 1);
    }
    Rows account = Account(caller);
    Rows rows = _database->Query(sql, board, count);
    if (!Check(account, caller)) return std::nullopt;
    return BoardRows(Entries(rows), 1);
}

std::optional<Json> AccountService::Around(const Caller& caller, const RequestBody& body) {
    const std::string board = body.Text("board", MaxKeyLength);
    const std::int64_t count = body.Integer("count", 0, MaxRowCount);
    // The rows shown are found from the player's own, a run of the ranking's index to each side,
    // and come in the order of those runs, to be put in the board's order here. Each row gives
    // the player's rank: the tallies of the bands ahead added to the rows ahead in his own band,
    // counted in that index. SQLite bounds such a run by the standing alone, `post` being its
    // rowid, and so passes over the rest of the player's ties.
    constexpr std::string_view Statement = R"(
        WITH own AS MATERIALIZED (
            SELECT player, name, xp_earned, xp_total, standing, post FROM scores
            WHERE board = ?1 AND player = {}),
        ahead AS MATERIALIZED (
            SELECT player, name, xp_earned, xp_total, standing, post FROM scores
            WHERE board = ?1 AND (standing, post) < (SELECT standing, post FROM own)
            ORDER BY standing DESC, post DESC LIMIT ?3),
        behind AS MATERIALIZED (
            SELECT player, name, xp_earned, xp_total, standing, post FROM scores
            WHERE board = ?1 AND (standing, post) > (SELECT standing, post FROM own)
            ORDER BY standing, post LIMIT ?3),
        shown AS (
            SELECT * FROM ahead UNION ALL SELECT * FROM own UNION ALL SELECT * FROM behind)
        SELECT *, 1 +
                (SELECT coalesce(sum(tally), 0) FROM bands
                 WHERE board = ?1 AND band > (SELECT xp_earned / ?4 FROM own)) +
                (SELECT count(*) FROM scores
                 WHERE board = ?1 AND standing > (SELECT -(xp_earned / ?4 + 1) * ?4 FROM own)
                     AND (standing, post) < (SELECT standing, post FROM own))
        FROM shown)";
    static const std::string ByPlayer = fmt::format(fmt::runtime(Statement), "?2");
    static const std::string ByDevice =
        fmt::format(fmt::runtime(Statement), "(SELECT id FROM players WHERE device = ?2)");
    if (const std::optional<PlayerId> player = Remembered(caller)) {
        Rows rows = _database->Query(ByPlayer.c_str(), board, *player, count, BandWidth);
        return RowsAround(rows, *player);
    }
    Rows account = Account(caller);
    Rows rows = _database->Query(ByDevice.c_str(), board, caller.device, count, BandWidth);
    const std::optional<PlayerId> player = Check(account, caller);
    if (!player) return std::nullopt;
    return RowsAround(rows, *player);
}

AccountService::Entry AccountService::EntryOf(const Rows& row) {
    return {row.Integer(0), row.Text(1), row.Integer(2), row.Integer(3)};
}

std::vector<AccountService::Entry> AccountService::Entries(Rows& rows) {
    std::vector<Entry> entries;
    while (rows.Next())
        entries.push_back(EntryOf(rows));
    return entries;
}

Json AccountService::RowsAround(Rows& rows, PlayerId player) {
    struct Placed {
        Entry entry;
        std::pair<std::int64_t, std::int64_t> place;
    };
    std::vector<Placed> placed;
    std::int64_t rank = 0;
    while (rows.Next()) {
        placed.push_back({EntryOf(rows), {rows.Integer(4), rows.Integer(5)}});
        rank = rows.Integer(6);
    }
    std::ranges::sort(placed, {}, &Placed::place);
    std::vector<Entry> entries;
    std::int64_t firstRank = 0;
    for (Placed& row : placed) {
        if (row.entry.player == player)
            firstRank = rank - static_cast<std::int64_t>(entries.size());
        entries.push_back(std::move(row.entry));
    }
    return BoardRows(entries, firstRank);
}

Json AccountService::BoardRows(const std::vector<Entry>& entries, std::int64_t firstRank) {
    Json rows = Json::Array();
    for (std::int64_t rank = firstRank; const Entry& entry : entries) {
        const Json data = Json::Object({{"XpEarned", entry.earned}, {"XpTotal", entry.total}});
        rows.Append(Json::Object({{"rank", rank++},
                                  {"userId", std::to_string(entry.player)},
                                  {"userName", entry.name},
                                  {"data", data}}));
    }
    return Json::Object({{"rows", rows}});
}

} // namespace server
