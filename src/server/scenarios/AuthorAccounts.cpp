#include "server/scenarios/AuthorAccounts.h"

#include "engine/core/Crypto.h"
#include "engine/core/Text.h"
#include "server/Names.h"

#include <openssl/evp.h>

#include <array>

namespace server {
namespace {

namespace Crypto = engine::Crypto;
using engine::Json;
using namespace std::chrono_literals;

constexpr int MinPasswordLength = 6;
constexpr int MaxPasswordLength = 50;
constexpr std::size_t SaltSize = 16;
/// 32 characters in hexadecimal.
constexpr std::size_t TokenSize = 16;

/// scrypt takes 128 * cost * block size bytes, here 32 MB. Stored hashes depend on all three.
constexpr std::uint64_t ScryptCost = 1 << 15;
constexpr std::uint64_t ScryptBlockSize = 8;
constexpr std::uint64_t ScryptPasses = 3;
constexpr std::uint64_t ScryptMemoryLimit = 64 << 20;

/// An author who mistypes a few times is never held up; a guesser gets one try in so long. A
/// name's limit is kept for each address apart, so a stranger elsewhere who guesses at it never
/// holds up the author.
constexpr int FailuresPerName = 10;
constexpr auto FailureIntervalPerName = 30s;
/// Guesses at one name from many addresses, less those the author has logged in from, whose
/// logins this never holds: a crowd of guessers gets a few hundred an hour, and never the
/// hashing threads to itself.
constexpr int GuessesPerName = 30;
constexpr auto GuessIntervalPerName = 10s;
/// Pairs of an author and an address kept, the oldest half forgotten past it: at 0.1 KB each,
/// a few MB.
constexpr std::size_t MaxTrusted = 1 << 16;
constexpr int FailuresPerAddress = 30;
constexpr auto FailureIntervalPerAddress = 10s;
constexpr int RegistrationsPerAddress = 10;
constexpr auto RegistrationInterval = 6min;

/// An absent name is hashed like a present one, so that the time of the answer does not tell.
constexpr std::string_view DummySalt = "5a656c6b6f76614e6f417574686f7221";

// `author_keys` holds each name's `Names::AuthorKey`, which finds names that look alike. Names
// stored before the keys were kept get theirs at start; two of those may share a key. The tables
// hold names that differ in case alone as one, SQLite folding the case of ASCII letters alone and
// PostgreSQL that of every alphabet; a login finds a name by its key as well, so that both stores
// find the same author.
constexpr Database::Step Steps[] = {
    {
        R"(
            CREATE TABLE IF NOT EXISTS authors (
                name TEXT PRIMARY KEY COLLATE NOCASE,
                salt TEXT NOT NULL,
                password_hash TEXT NOT NULL,
                token_hash TEXT);
        )",
        R"(
            CREATE COLLATION case_blind (provider = icu, locale = 'und-u-ks-level2',
                                         deterministic = false);
            CREATE TABLE authors (
                name TEXT COLLATE case_blind PRIMARY KEY,
                salt TEXT NOT NULL,
                password_hash TEXT NOT NULL,
                token_hash TEXT);
        )",
    },
    {
        R"(
            CREATE TABLE IF NOT EXISTS author_keys (
                name TEXT PRIMARY KEY COLLATE NOCASE REFERENCES authors,
                key TEXT NOT NULL);
            CREATE INDEX IF NOT EXISTS author_key ON author_keys (key);
        )",
        R"(
            CREATE TABLE author_keys (
                name TEXT COLLATE case_blind PRIMARY KEY REFERENCES authors,
                key TEXT NOT NULL);
            CREATE INDEX author_key ON author_keys (key);
        )",
    },
};

std::string HashPassword(std::string_view password, std::string_view salt) {
    std::array<unsigned char, 32> key{};
    if (!EVP_PBE_scrypt(password.data(), password.size(),
                        reinterpret_cast<const unsigned char*>(salt.data()), salt.size(),
                        ScryptCost, ScryptBlockSize, ScryptPasses, ScryptMemoryLimit, key.data(),
                        key.size())) {
        throw engine::Error("Cannot hash a password");
    }
    return Crypto::Hex(std::string(key.begin(), key.end()));
}

Json Refused(std::string_view message) {
    return Json::Object({{"Token", ""}, {"ErrorMessage", message}});
}

/// Empty when there is nothing to object to.
std::string Objection(std::string_view name, std::string_view password) {
    if (const auto objection = Names::AuthorNameObjection(name)) return *objection;
    const int length = engine::Text::Length(password);
    if (length < MinPasswordLength || length > MaxPasswordLength) {
        return fmt::format("Password must have {} to {} characters", MinPasswordLength,
                           MaxPasswordLength);
    }
    return {};
}

/// No address holds a line feed, so each pair keeps a count of its own.
std::string NameFrom(std::string_view key, std::string_view address) {
    return fmt::format("{}\n{}", address, key);
}

[[noreturn]] void RefuseForNow(std::string_view what, int seconds) {
    throw Refusal(Status::TooManyRequests,
                  fmt::format("Too many {}; try again in {} s", what, seconds), seconds);
}

} // namespace

AuthorAccounts::AuthorAccounts(const Store& store)
    : _database(Database::Open(store, "authors", Steps)),
      _registrations(RegistrationsPerAddress, RegistrationInterval),
      _failuresByName(FailuresPerName, FailureIntervalPerName),
      _failuresByAddress(FailuresPerAddress, FailureIntervalPerAddress),
      _guessesByName(GuessesPerName, GuessIntervalPerName) {
    KeyOldNames();
}

void AuthorAccounts::KeyOldNames() {
    // Another server may be keying them at the same time.
    _database->Transact([&] {
        std::vector<std::string> names;
        Rows row = _database->Query(
            "SELECT name FROM authors WHERE name NOT IN (SELECT name FROM author_keys)");
        while (row.Next())
            names.push_back(row.Text(0));
        for (const std::string& name : names) {
            _database->Execute("INSERT INTO author_keys (name, key) VALUES (?, ?)", name,
                               Names::AuthorKey(name));
        }
        return 0;
    });
}

std::optional<Json> AuthorAccounts::RefuseAtOnce(const RequestBody& body) {
    const std::string objection = Objection(body.Text("Name"), body.Text("Password"));
    if (objection.empty()) return std::nullopt;
    return Refused(objection);
}

Json AuthorAccounts::Register(const RequestBody& body, std::string_view address) {
    if (std::optional<Json> refused = RefuseAtOnce(body)) return std::move(*refused);
    const std::string name = body.Text("Name");
    const std::string password = body.Text("Password");
    const std::string key = Names::AuthorKey(name);
    if (IsTaken(name, key)) return Refused("That name is already taken");
    if (const int seconds = _registrations.Take(address)) RefuseForNow("new accounts", seconds);

    const std::string salt = Crypto::Hex(Crypto::RandomBytes(SaltSize));
    const std::string hash = HashPassword(password, salt);
    Json answer = _database->Transact([&] {
        // Another may have taken it while the password was hashed.
        if (IsTaken(name, key)) return Refused("That name is already taken");
        _database->Execute("INSERT INTO authors (name, salt, password_hash) VALUES (?, ?, ?)", name,
                           salt, hash);
        _database->Execute("INSERT INTO author_keys (name, key) VALUES (?, ?)", name, key);
        return IssueToken(name);
    });
    if (!answer["Token"].AsText().empty()) Trust(key, address);
    return answer;
}

bool AuthorAccounts::ScreenLogin(const RequestBody& body, std::string_view address) {
    const std::string key = Names::AuthorKey(body.Text("Name"));
    const bool isTrusted = IsTrusted(key, address);
    if (const int seconds = _failuresByAddress.Take(address)) {
        RefuseForNow("failed logins from here", seconds);
    }
    if (const int seconds = _failuresByName.Take(NameFrom(key, address))) {
        _failuresByAddress.Give(address);
        RefuseForNow("failed logins for this name", seconds);
    }
    if (!isTrusted) {
        if (const int seconds = _guessesByName.Take(key)) {
            _failuresByAddress.Give(address);
            _failuresByName.Give(NameFrom(key, address));
            RefuseForNow("failed logins for this name", seconds);
        }
    }
    return isTrusted;
}

Json AuthorAccounts::Login(const RequestBody& body, std::string_view address) {
    const std::string name = body.Text("Name");
    const std::string password = body.Text("Password");
    const std::string key = Names::AuthorKey(name);
    const std::optional<Stored> stored = Find(name, key);
    const std::string hash = HashPassword(password, stored ? stored->salt : DummySalt);
    if (!stored || !AreDigestsEqual(hash, stored->passwordHash)) {
        return Refused("Wrong name or password");
    }
    _failuresByAddress.Give(address);
    _failuresByName.Give(NameFrom(key, address));
    // `ScreenLogin` took nothing of the name's own allowance from a trusted address.
    if (!IsTrusted(key, address)) _guessesByName.Give(key);
    Trust(key, address);
    return IssueToken(stored->name);
}

void AuthorAccounts::Trust(std::string_view key, std::string_view address) {
    const auto now = std::chrono::steady_clock::now();
    const std::scoped_lock lock(_trustedMutex);
    if (_trusted.size() >= MaxTrusted) {
        std::vector<std::chrono::steady_clock::time_point> times;
        for (const auto& [pair, time] : _trusted)
            times.push_back(time);
        const auto middle = times.begin() + static_cast<std::ptrdiff_t>(times.size() / 2);
        std::ranges::nth_element(times, middle);
        std::erase_if(_trusted, [&](const auto& entry) { return entry.second < *middle; });
    }
    _trusted[NameFrom(key, address)] = now;
}

bool AuthorAccounts::IsTrusted(std::string_view key, std::string_view address) {
    const std::scoped_lock lock(_trustedMutex);
    return _trusted.contains(NameFrom(key, address));
}

bool AuthorAccounts::IsTaken(std::string_view name, std::string_view key) {
    return _database->Query("SELECT 1 FROM authors WHERE name = ?", name).Next() ||
           _database->Query("SELECT 1 FROM author_keys WHERE key = ?", key).Next();
}

std::optional<AuthorAccounts::Stored> AuthorAccounts::Find(std::string_view name,
                                                           std::string_view key) {
    if (Rows row =
            _database->Query("SELECT name, salt, password_hash FROM authors WHERE name = ?", name);
        row.Next()) {
        return Stored{row.Text(0), row.Text(1), row.Text(2)};
    }
    // Names kept from before the keys may share one, and then none of them is meant.
    Rows row = _database->Query(R"(
        SELECT authors.name, salt, password_hash FROM authors
        JOIN author_keys ON author_keys.name = authors.name WHERE key = ? LIMIT 2)",
                                key);
    if (!row.Next()) return std::nullopt;
    Stored stored{row.Text(0), row.Text(1), row.Text(2)};
    if (row.Next()) return std::nullopt;
    return stored;
}

Json AuthorAccounts::IssueToken(std::string_view name) {
    const std::string token = Crypto::Hex(Crypto::RandomBytes(TokenSize));
    _database->Execute("UPDATE authors SET token_hash = ? WHERE name = ?",
                       Crypto::Hex(Crypto::Sha256(token)), name);
    return Json::Object({{"Token", token}, {"ErrorMessage", ""}});
}

} // namespace server
