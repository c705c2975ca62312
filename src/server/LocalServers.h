#pragma once

#include "engine/services/RelayProtocol.h"

#include <filesystem>
#include <memory>
#include <thread>

namespace server {

class WebServer;

/// The accounts and scenario services inside the game's own process, on a free loopback port.
class LocalService {
public:
    /// When it cannot start, that is logged and the game carries on as if the service were down.
    LocalService(const std::filesystem::path& dataFolder,
                 std::vector<std::filesystem::path> bundleFolders);
    ~LocalService();

    /// Empty when it could not start.
    std::string Url() const;

private:
    std::unique_ptr<WebServer> _server;
};

/// Sees to it that a relay listens on a loopback port that copies of the game share: whichever
/// copy starts first runs it, and another takes over when that one has gone.
class LocalRelay {
public:
    explicit LocalRelay(std::uint16_t port = engine::relay::DefaultPort);

private:
    std::jthread _keeper;
};

} // namespace server
