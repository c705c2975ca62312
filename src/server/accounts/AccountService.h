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

    /// Makes no account while the request's name has an `objection`.
    PlayerId Identify(std::string_view credential, std::string_view address,
                      const std::optional<std::string>& objection, NewAccount& newAccount);
    engine::Json Operate(std::string_view operation, PlayerId player, const RequestBody& body);
    engine::Json Authenticate(PlayerId player, const RequestBody& body);
    engine::Json Rename(PlayerId player, const RequestBody& body);
    engine::Json Details(PlayerId player);
    engine::Json LogEvent(PlayerId player, const RequestBody& body);
    void PostScore(PlayerId player, std::string_view board, const RequestBody& attributes);
    engine::Json Top(const RequestBody& body);
    engine::Json Around(PlayerId player, const RequestBody& body);
    engine::Json BoardRows(std::string_view board, std::int64_t firstRank, std::int64_t lastRank);

    std::unique_ptr<Database> _database;
    Throttle _newAccounts;
};

} // namespace server
