#pragma once

#include "server/Database.h"
#include "server/Requests.h"
#include "server/Throttle.h"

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
    };

    /// Each operation sends its statements with the lookup of the caller's account, in one
    /// round trip to a remote store, and answers nothing when the device has no account yet.
    std::optional<engine::Json> Operate(std::string_view operation, const Caller& caller,
                                        const RequestBody& body);
    /// The caller's id, secret hash, name and XP, in that order.
    Rows Account(const Caller& caller);
    /// The caller's id, if the device has an account; throws a `Refusal` for the wrong secret.
    std::optional<PlayerId> Check(Rows& account, const Caller& caller);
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
    /// Of rows that hold the rank of the first, the player, his name, XP earned and XP total.
    static engine::Json BoardRows(Rows& rows);

    std::unique_ptr<Database> _database;
    Throttle _newAccounts;
};

} // namespace server
