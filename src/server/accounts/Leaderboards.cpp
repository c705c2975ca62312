// The events that a player posts, and the boards of scores that they make.

#include "server/accounts/AccountService.h"

#include <algorithm>
#include <limits>

namespace server {
namespace {

using engine::Json;

constexpr int MaxKeyLength = 100;
constexpr int MaxRowCount = 100;
/// The game counts XP in 32 bits.
constexpr std::int64_t MaxXp = std::numeric_limits<std::int32_t>::max();
constexpr std::string_view ScoreEventEnding = "SoloScore";
constexpr std::string_view BoardEnding = "Solo";
/// The game posts only to the boards of its own scenarios, which are far fewer.
constexpr std::int64_t MaxBoardsPerPlayer = 200;

/// The board that an event of that key, ending in `ScoreEventEnding`, posts to.
std::string BoardOf(std::string_view key) {
    return std::string(key.substr(0, key.size() - ScoreEventEnding.size())).append(BoardEnding);
}

/// `bands` tallies each board's rows by their XP earned in bands of this many, so that a rank
/// counts the rows of its own band alone; this game's scores fall in a few dozen bands. The step
/// of the tables that makes `bands` writes it too.
constexpr std::int64_t BandWidth = 16;

} // namespace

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
