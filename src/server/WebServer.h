#pragma once

#include "server/Certificate.h"
#include "server/accounts/AccountService.h"
#include "server/scenarios/AuthorAccounts.h"
#include "server/scenarios/ScenarioShelf.h"

#include <future>
#include <optional>

namespace httplib {
class Server;
}

namespace server {

struct WebSettings {
    /// Holds the databases, unless `postgresqlUri` names one.
    std::filesystem::path dataFolder;
    /// A PostgreSQL database in place of the files, as `Store` tells.
    std::string postgresqlUri;
    std::vector<std::filesystem::path> bundleFolders;
    std::string bindAddress = "127.0.0.1";
    /// 0 picks a free one.
    std::uint16_t port = 0;
    /// None for plain HTTP, which clients speak on loopback only.
    std::optional<Certificate> certificate;
    std::size_t threadCount = 4;
};

/// Serves the accounts service and the scenario service, on threads of its own, while it lives.
class WebServer {
public:
    /// Throws an `engine::Error` when the databases, the certificate or the address cannot be used.
    explicit WebServer(const WebSettings& settings);
    ~WebServer();

    std::uint16_t Port() const { return _port; }
    /// The address at which this machine reaches it.
    std::string LocalUrl() const;

private:
    void RouteAccounts();
    void RouteScenarios();
    void Listen(const WebSettings& settings);

    AccountService _accounts;
    AuthorAccounts _authors;
    ScenarioShelf _shelf;
    bool _isSecure;
    std::uint16_t _port = 0;
    std::unique_ptr<httplib::Server> _http;
    std::future<bool> _listening;
};

} // namespace server
