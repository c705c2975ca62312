#pragma once

#include <filesystem>
#include <string>

namespace engine {

/// This device's identity at the backend, as "<device id>.<secret>" in hexadecimal. It is made on
/// first use and kept in `file`, which only the user can read. A damaged file is set aside, not
/// overwritten. Throws an `Error` when the file cannot be read or written. Never log the result.
std::string LoadDeviceSecret(const std::filesystem::path& file);

} // namespace engine
