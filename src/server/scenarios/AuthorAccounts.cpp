#include "server/scenarios/AuthorAccounts.h"

#include "engine/core/Crypto.h"
#include "engine/core/Text.h"

#include <openssl/evp.h>

#include <array>

namespace server {
namespace {

namespace Crypto = engine::Crypto;
using engine::Json;

constexpr int MaxNameLength = 26;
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

/// Names that differ in case alone are one name. PostgreSQL folds the case of every alphabet.
constexpr Database::Step Steps[] = {{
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
}};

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
    if (engine::Text::Trim(name).empty() || engine::Text::Length(name) > MaxNameLength) {
        return fmt::format("Name must have 1 to {} characters", MaxNameLength);
    }
    // An author's token file holds the token, a comma and the name.
    if (engine::Text::Contains(name, ",")) return "Name cannot contain a comma";
    const int length = engine::Text::Length(password);
    if (length < MinPasswordLength || length > MaxPasswordLength) {
        return fmt::format("Password must have {} to {} characters", MinPasswordLength,
                           MaxPasswordLength);
    }
    return {};
}

} // namespace

AuthorAccounts::AuthorAccounts(const Store& store)
    : _database(Database::Open(store, "authors", Steps)) {}

Json AuthorAccounts::Register(const RequestBody& body) {
    const std::string name = body.Text("Name");
    const std::string password = body.Text("Password");
    if (const std::string objection = Objection(name, password); !objection.empty()) {
        return Refused(objection);
    }

    const std::scoped_lock lock(_mutex);
    const auto isTaken = [&] {
        return _database->Query("SELECT 1 FROM authors WHERE name = ?", name).Next();
    };
    if (isTaken()) return Refused("That name is already taken");
    const std::string salt = Crypto::Hex(Crypto::RandomBytes(SaltSize));
    const std::string hash = HashPassword(password, salt);
    // Another server may have taken the name while this one hashed.
    return _database->Transact([&] {
        if (isTaken()) return Refused("That name is already taken");
        _database->Execute("INSERT INTO authors (name, salt, password_hash) VALUES (?, ?, ?)", name,
                           salt, hash);
        return IssueToken(name);
    });
}

Json AuthorAccounts::Login(const RequestBody& body) {
    const std::string name = body.Text("Name");
    const std::string password = body.Text("Password");

    const std::scoped_lock lock(_mutex);
    const auto isGenuine = [&] {
        Rows row = _database->Query("SELECT salt, password_hash FROM authors WHERE name = ?", name);
        return row.Next() && AreDigestsEqual(HashPassword(password, row.Text(0)), row.Text(1));
    };
    return isGenuine() ? IssueToken(name) : Refused("Wrong name or password");
}

Json AuthorAccounts::IssueToken(std::string_view name) {
    const std::string token = Crypto::Hex(Crypto::RandomBytes(TokenSize));
    _database->Execute("UPDATE authors SET token_hash = ? WHERE name = ?",
                       Crypto::Hex(Crypto::Sha256(token)), name);
    return Json::Object({{"Token", token}, {"ErrorMessage", ""}});
}

} // namespace server
