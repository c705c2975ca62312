#include "server/accounts/AccountService.h"

#include "engine/core/Crypto.h"
#include "engine/services/DeviceCredential.h"
#include "server/Names.h"

namespace server {
namespace {

using engine::Json;
using namespace std::chrono_literals;

/// A device makes one account once. A school's room of computers or a mobile network's shared
/// address starts a hundred at once; a crowd invented at one address makes 120 an hour, under
/// 10 MB with all their boards at 0.4 KB a row.
constexpr int NewAccountsPerAddress = 100;
constexpr auto NewAccountInterval = 30s;
/// Those that a server remembers, about 15 MB of them, forgotten all at once when that is full.
constexpr std::size_t MaxKnownAccounts = 1 << 16;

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
    },
    {
        // A row's standing orders the board best first, so that the rows ahead of a player, or
        // behind, are one run of the ranking's index. The tallies are of bands of 16 XP,
        // `BandWidth`.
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

} // namespace server
