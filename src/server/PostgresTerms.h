#pragma once

// What the server says to PostgreSQL and how it takes the answers: the connection's settings, the
// statements' parameters and what a failure means. PostgresDatabase.cpp, which sends a
// transaction's statements in batches, is all that includes it.

#include "server/Database.h"

#include <libpq-fe.h>

#include <memory>
#include <span>
#include <string>
#include <vector>

namespace server::postgres {

/// The type of each kind of `Value`, as PostgreSQL numbers them (`int8` and `text`).
constexpr Oid IntegerType = 20;
constexpr Oid TextType = 25;
/// Any number that nothing but this server takes as a lock.
constexpr std::int64_t UpgradeLock = 0x7a656c6b6f7661;

using Result = std::unique_ptr<PGresult, void (*)(PGresult*)>;
using Link = std::unique_ptr<PGconn, void (*)(PGconn*)>;

/// To the database that `uri` names, with the server's settings for each session and the URI's
/// own after them. Refuses a URI that holds a password; throws an `Outage` when the database
/// cannot be reached.
Link Connect(const std::string& uri);

/// `?` becomes `$1`, `$2` and so on, and `?N` becomes `$N`. SQL texts hold no `?` of their own.
std::string Numbered(const char* sql);

/// A statement's parameters, as libpq takes them.
struct Parameters {
    explicit Parameters(std::span<const Value> values);

    int Count() const { return static_cast<int>(types.size()); }

    std::vector<Oid> types;
    std::vector<std::string> texts;
    std::vector<const char*> pointers;
};

/// Throws what `result` failed with, if it did: a `Collision` to be tried again, `BeyondReading`
/// for a write in a transaction that reads, an `Outage` when the connection is lost (or `isBroken`,
/// when what was sent and what was read no longer match), or else an `engine::Error`. None stands
/// for a statement that was never answered.
void Require(const PGresult* result, PGconn* connection, bool isBroken);

} // namespace server::postgres
