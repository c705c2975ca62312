#pragma once

#include "server/Database.h"
#include "server/Requests.h"

#include <mutex>

namespace server {

/// The accounts of scenario authors. Safe to use from several threads.
class AuthorAccounts {
public:
    explicit AuthorAccounts(const Store& store);

    /// Both take "Name" and "Password", and answer with a new "Token" or an "ErrorMessage".
    engine::Json Register(const RequestBody& body);
    engine::Json Login(const RequestBody& body);

private:
    engine::Json IssueToken(std::string_view name);

    /// Held while hashing too, which keeps a crowd of guesses to one core and one scrypt's memory.
    std::mutex _mutex;
    std::unique_ptr<Database> _database;
};

} // namespace server
