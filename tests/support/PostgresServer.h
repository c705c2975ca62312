#pragma once

#include "engine/core/TemporaryFolder.h"

#include <string>
#include <vector>

namespace support {

/// A PostgreSQL server of the test's own, from Debian's postgresql package, in a temporary folder
/// that holds its socket too, on a free loopback port. It stops when this goes. PostgreSQL refuses
/// to run as root, so then it runs as "nobody".
class PostgresServer {
public:
    /// Whether the package is installed.
    static bool IsInstalled();

    /// Throws a `std::runtime_error` when it cannot start.
    PostgresServer();
    ~PostgresServer();
    PostgresServer(const PostgresServer&) = delete;
    PostgresServer& operator=(const PostgresServer&) = delete;

    /// Without the password, which PGPASSWORD holds while this lives.
    const std::string& Uri() const { return _uri; }
    const std::string& Password() const { return _password; }
    /// All that it has written to its files, to search for what must not be stored.
    std::string AllBytes() const;
    /// Stops it, ending every connection, and starts it again as it was.
    void Restart() const;
    /// Stops it, ending every connection, until `Start`.
    void Stop() const;
    void Start() const;

private:
    /// The program's exit code; what it prints goes to a log in the folder.
    int Run(std::vector<std::string> command) const;

    engine::TemporaryFolder _folder;
    std::string _programFolder;
    std::string _password;
    std::string _uri;
    /// Of the command line that starts it.
    std::string _settings;
};

} // namespace support
