#pragma once

#include "server/Certificate.h"

#include <chrono>
#include <memory>
#include <optional>
#include <vector>

namespace server {

/// What a client may hold of the service, and for how long.
struct WebLimits {
    /// From the connection to the end of the headers, a TLS handshake included; also how long a
    /// kept connection may wait for its next request.
    std::chrono::milliseconds headerDeadline = std::chrono::seconds(10);
    /// From the headers to the end of the body.
    std::chrono::milliseconds bodyDeadline = std::chrono::seconds(10);
    /// A download slower than this, over each stretch of 64 KB, is cut off.
    std::size_t minDownloadBytesPerSecond = 16 << 10;
    std::size_t connectionsPerAddress = 128;
    /// Of all addresses together; 0 for as many as the open files allow. Past it, the oldest
    /// connection that has not finished a request is let go for a newcomer.
    std::size_t connections = 0;
    /// Connections that have sent something but not a whole request, or wait for their next;
    /// past it, the oldest of them is let go. Each holds its stream and buffers, about 65 KB with
    /// TLS as its headers begin, while a silent one holds less than a kilobyte.
    std::size_t speakingConnections = 2048;
    /// Of the passwords that wait to be hashed; more are answered 503 at once.
    std::size_t queuedHashes = 32;
};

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
    /// Of the threads that carry connections, and of those that answer requests from the
    /// databases. Passwords have threads of their own.
    std::size_t networkThreadCount = 2;
    std::size_t workerThreadCount = 2;
    std::size_t hashThreadCount = 2;
    WebLimits limits;
};

/// Serves the accounts service and the scenario service, on threads of its own, while it lives.
/// A connection costs no thread while it waits, so slow clients delay only themselves.
class WebServer {
public:
    /// Throws an `engine::Error` when the databases, the certificate or the address cannot be used.
    explicit WebServer(const WebSettings& settings);
    ~WebServer();

    std::uint16_t Port() const;
    /// The address at which this machine reaches it.
    std::string LocalUrl() const;

    class Impl;

private:
    std::unique_ptr<Impl> _impl;
};

/// Raises this process's limit of open files as far as the system allows; returns the limit.
std::size_t RaiseOpenFileLimit();

} // namespace server
