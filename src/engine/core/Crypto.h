#pragma once

#include <optional>
#include <string>
#include <string_view>

/// Digests, encodings and sealing. Binary data travels in strings.
namespace engine::Crypto {

inline constexpr std::size_t KeySize = 32;

/// From the system's secure source.
std::string RandomBytes(std::size_t count);

/// The 16-byte digest.
std::string Md5(std::string_view data);
/// The 32-byte digest.
std::string Sha256(std::string_view data);

std::string Base64(std::string_view data);
std::string Hex(std::string_view data);

/// Encrypts and authenticates with AES-256-GCM under a fresh nonce. `key` has `KeySize` bytes.
std::string Seal(std::string_view key, std::string_view plain);
/// None when the data was altered or sealed with another key.
std::optional<std::string> Unseal(std::string_view key, std::string_view sealed);

} // namespace engine::Crypto
