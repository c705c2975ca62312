#pragma once

#include "server/Database.h"
#include "server/Requests.h"
#include "server/Throttle.h"

#include <shared_mutex>
#include <unordered_map>

namespace server {

/// Players' accounts, XP and leaderboards. Safe to use from several threads.
class AccountService {
public:
    explicit AccountService(const Store& store);

    /// Checks the credential, making the account on first sight, and carries out the operation.
    /// A request that throws, a `Refusal` as a rule, has changed nothing. `address` is the
    /// client's, for the limit on new accounts.
    engine::Json Handle(std::string_view operation, std::string_view credential,
                        const RequestBody& body, std::string_view address);

private:
    using PlayerId = std::int64_t;

    /// What one request has done to the limit on new accounts, over all tries of its transaction.
    struct NewAccount {
        bool isCounted = false;
        bool isMade = false;
    };

    /// The device of a request, and the SHA-256 of its secret in hex.
    struct Caller {
        std::string_view device;
        std::string secretHash;
        /// The id of the device's account, with that secret, as the store or this server's memory
        /// of it found in the last try of the request's transaction.
        mutable std::optional<PlayerId> checked;
    };

    /// An account is made once, and keeps its id and its secret, so that a server that has seen
    /// it once may check a device's secret and find its rows without looking the account up.
    struct Known {
        PlayerId id;
        std::string secretHash;
    };

    /// A row of a board: the player, his name, and the XP that he earned and has in all.
    struct Entry {
        PlayerId player;
        std::string name;
        std::int64_t earned;
        std::int64_t total;
    };

    /// Each operation sends its statements in one round trip to a remote store, with the lookup of
    /// the caller's account unless this server remembers it, and answers nothing when the device
    /// has no account yet.
    std::optional<engine::Json> Operate(std::string_view operation, const Caller& caller,
                                        const RequestBody& body);
    /// The caller's id, secret hash, name and XP, in that order.
    Rows Account(const Caller& caller);
    /// The caller's id, if the device has an account; throws a `Refusal` for the wrong secret.
    std::optional<PlayerId> Check(Rows& account, const Caller& caller);
    /// The caller's id, if this server has seen the account committed; throws a `Refusal` for the
    /// wrong secret.
    std::optional<PlayerId> Remembered(const Caller& caller) const;
    /// Once the transaction that checked the caller has ended well.
    void Remember(const Caller& caller);
    /// Makes no account while the request's name has an `objection`.
    void MakeAccount(const Caller& caller, std::string_view address,
                     const std::optional<std::string>& objection, NewAccount& newAccount);
    std::optional<engine::Json> Authenticate(const Caller& caller, const RequestBody& body);
    std::optional<engine::Json> Rename(const Caller& caller, const RequestBody& body);
    engine::Json Rename(PlayerId player, std::string_view storedName, const RequestBody& body);
    std::optional<engine::Json> Details(const Caller& caller);
    static engine::Json DetailsOf(PlayerId player, std::string_view name, std::int64_t xp);
    std::optional<engine::Json> LogEvent(const Caller& caller, const RequestBody& body);
    /// Whether the event posts a score no better than its player's best on that board, which it
    /// therefore leaves as it is. Most posts are such, and answered from a transaction that reads
    /// they hold up none that writes. Throws a `Refusal` for a malformed post or the wrong secret.
    bool BeatsNoBest(const Caller& caller, const RequestBody& body);
    /// False when the device has no account yet.
    bool PostScore(const Caller& caller, std::string_view board, const RequestBody& attributes);
    std::optional<engine::Json> Top(const Caller& caller, const RequestBody& body);
    std::optional<engine::Json> Around(const Caller& caller, const RequestBody& body);
    /// Of a row whose first four columns are those of an `Entry`.
    static Entry EntryOf(const Rows& row);
    static std::vector<Entry> Entries(Rows& rows);
    /// Of rows, in any order, of an `Entry` and then its standing, its post and the rank of
    /// `player`, which is the same in each.
    static engine::Json RowsAround(Rows& rows, PlayerId player);
    /// Ranked from `firstRank` on.
    static engine::Json BoardRows(const std::vector<Entry>& entries, std::int64_t firstRank);

    std::unique_ptr<Database> _database;
    Throttle _newAccounts;
    mutable std::shared_mutex _knownMutex;
    /// By device.
    std::unordered_map<std::string, Known> _known;
};

} // namespace server
