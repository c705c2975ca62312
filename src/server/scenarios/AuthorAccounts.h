#pragma once

#include "server/Database.h"
#include "server/Requests.h"
#include "server/Throttle.h"

#include <mutex>
#include <unordered_map>

namespace server {

/// The accounts of scenario authors. Safe to use from several threads; a password is hashed
/// outside any transaction, so the callers bound how many hash at once.
class AuthorAccounts {
public:
    explicit AuthorAccounts(const Store& store);

    /// Both take "Name" and "Password", and answer with a new "Token" or an "ErrorMessage".
    /// `address` is the client's. Past the limits on registrations and failed logins they throw
    /// a `Refusal` that says when to try again.
    engine::Json Register(const RequestBody& body, std::string_view address);
    /// The answer to a registration whose name or password breaks the rules, which `Register`
    /// gives without asking the store; none for one that keeps them.
    static std::optional<engine::Json> RefuseAtOnce(const RequestBody& body);
    /// Takes a login's allowance before its password waits to be hashed, throwing a `Refusal`
    /// past a limit, so that refused guesses never wait. Returns whether the author has logged in
    /// from `address` before: such a login is held by no limit of the name over all addresses.
    bool ScreenLogin(const RequestBody& body, std::string_view address);
    /// For a login that `ScreenLogin` let through.
    engine::Json Login(const RequestBody& body, std::string_view address);

private:
    struct Stored {
        std::string name;
        std::string salt;
        std::string passwordHash;
    };

    void KeyOldNames();
    bool IsTaken(std::string_view name, std::string_view key);
    /// The author that `name`, of the `key`, stands for.
    std::optional<Stored> Find(std::string_view name, std::string_view key);
    engine::Json IssueToken(std::string_view name);
    /// The author of `key` has logged in from `address`.
    void Trust(std::string_view key, std::string_view address);
    bool IsTrusted(std::string_view key, std::string_view address);

    std::unique_ptr<Database> _database;
    Throttle _registrations;
    /// Of one name from one address.
    Throttle _failuresByName;
    Throttle _failuresByAddress;
    /// Of one name from every address but those the author has logged in from.
    Throttle _guessesByName;
    std::mutex _trustedMutex;
    /// Keyed like `_failuresByName`, with the time of the last login.
    std::unordered_map<std::string, std::chrono::steady_clock::time_point> _trusted;
};

} // namespace server
