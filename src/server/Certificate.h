#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace server {

/// A certificate chain and its private key, as PEM files.
struct Certificate {
    std::filesystem::path certificateFile;
    std::filesystem::path keyFile;

    /// The self-signed certificate kept in `folder`. The first call makes it, valid for this
    /// machine and for `hostNames` (names or IP addresses). Throws an `engine::Error`.
    static Certificate SelfSigned(const std::filesystem::path& folder,
                                  std::vector<std::string> hostNames = {});
};

} // namespace server
