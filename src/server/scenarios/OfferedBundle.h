#pragma once

#include <filesystem>
#include <string>

namespace server {

/// A scenario bundle as the service sees it: bytes to hand out, and what its manifest says. The
/// bytes stay in memory, so they match the hash whatever happens to the file.
struct OfferedBundle {
    std::string title;
    std::string description;
    std::string author;
    /// Base64 of the MD5 of `bytes`.
    std::string hash;
    std::string bytes;

    /// Throws an `engine::Error` unless the file is a zip with a sound "manifest.json".
    static OfferedBundle Load(const std::filesystem::path& file);
};

} // namespace server
