/*
 * Runs the game's web service and relay inside its own process. The web server is built once and
 * kept or given up, whereas the relay has a background thread that retries until it holds one,
 * then keeps it until asked to stop.
 */
#include "server/LocalServers.h"

#include "engine/core/Error.h"
#include "engine/core/Log.h"
#include "server/WebServer.h"
#include "server/relay/RelayServer.h"

#include <condition_variable>

namespace server {
namespace {

/// Well within the time for which a client keeps trying to connect.
constexpr auto TakeoverInterval = std::chrono::milliseconds(250);
constexpr std::size_t MaxLocalClients = 32;

void KeepRelay(const std::stop_token& stop, std::uint16_t port) {
    std::unique_ptr<RelayServer> relay;
    std::mutex mutex;
    std::unique_lock lock(mutex);
    std::condition_variable_any pause;
    while (!stop.stop_requested()) {
        // Every copy of the game comes from the one loopback address.
        if (!relay) {
            relay = RelayServer::Start({.port = port,
                                        .maxClients = MaxLocalClients,
                                        .maxClientsPerAddress = MaxLocalClients});
        }
        // The predicate is constantly false, so the wait ends only on timeout or a stop request,
        // which wakes it at once.
        pause.wait_for(lock, stop, TakeoverInterval, [] { return false; });
    }
}

} // namespace

LocalService::LocalService(const std::filesystem::path& dataFolder,
                           std::vector<std::filesystem::path> bundleFolders) {
    try {
        _server = std::make_unique<WebServer>(
            WebSettings{.dataFolder = dataFolder, .bundleFolders = std::move(bundleFolders)});
    } catch (const engine::Error& error) {
        engine::Log::Error("The local service did not start: {}", error.what());
    }
}

LocalService::~LocalService() = default;

std::string LocalService::Url() const {
    return _server ? _server->LocalUrl() : "";
}

// The jthread passes its own stop token first, then the port; its destructor requests the stop and
// joins.
LocalRelay::LocalRelay(std::uint16_t port) : _keeper(&KeepRelay, port) {}

} // namespace server
