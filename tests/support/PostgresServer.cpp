/*
 * Runs the installed PostgreSQL programs as child processes to create, start, stop and restart a
 * server inside `_folder`. The constructor writes a password file for initdb to read, then tries
 * one port after another until pg_ctl reports a start, and only then sets `_uri`. Every command
 * goes through `Run`, which waits for the program and gives one number, where 0 means success.
 * `_settings` keeps the options of the last attempt, so `Start` after `Stop` brings the server
 * back on the same port and `_uri` still holds.
 */
#include "support/PostgresServer.h"

#include "engine/core/Crypto.h"
#include "engine/core/Files.h"
#include "support/ChildProcess.h"

#include <fmt/format.h>

#include <arpa/inet.h>
#include <pwd.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <stdexcept>

namespace support {
namespace {

namespace fs = std::filesystem;

constexpr const char* User = "zelkova";
constexpr int StartAttemptCount = 3;

/// The bin folder of the newest version installed, or empty.
std::string FindPrograms() {
    std::vector<fs::path> folders;
    std::error_code ignored;
    // With the error code a missing folder gives an empty loop instead of an exception, so
    // `IsInstalled` can answer false.
    for (const auto& version : fs::directory_iterator("/usr/lib/postgresql", ignored)) {
        if (fs::exists(version.path() / "bin/initdb") && fs::exists(version.path() / "bin/pg_ctl"))
            folders.push_back(version.path() / "bin");
    }
    // Compared as numbers, since as text "9.6" would come after "16". A name that is not a number
    // counts as 0.
    const auto number = [](const fs::path& folder) {
        return std::atof(folder.parent_path().filename().c_str());
    };
    const auto newest = std::ranges::max_element(folders, {}, number);
    return newest == folders.end() ? "" : newest->string();
}

/// Free when asked; another program may take it before the server does, hence the attempts.
int FreePort() {
    const int socket = ::socket(AF_INET, SOCK_STREAM, 0);
    // Port 0 lets the system choose, and `getsockname` then reads the choice back into the same
    // `address`.
    sockaddr_in address{.sin_family = AF_INET, .sin_port = 0, .sin_addr = {htonl(INADDR_LOOPBACK)}};
    socklen_t size = sizeof address;
    bind(socket, reinterpret_cast<sockaddr*>(&address), size);
    getsockname(socket, reinterpret_cast<sockaddr*>(&address), &size);
    close(socket);
    return ntohs(address.sin_port);
}

/// To the one who runs PostgreSQL.
void GiveAway(const fs::path& path) {
    // Without root the server runs as the current user, who owns the files already.
    if (geteuid() != 0) return;
    const passwd* const nobody = getpwnam("nobody");
    if (!nobody || chown(path.c_str(), nobody->pw_uid, nobody->pw_gid) != 0)
        throw std::runtime_error("Cannot give " + path.string() + " to the user nobody");
}

} // namespace

bool PostgresServer::IsInstalled() {
    return !FindPrograms().empty();
}

PostgresServer::PostgresServer()
    : _programFolder(FindPrograms()),
      _password(engine::Crypto::Hex(engine::Crypto::RandomBytes(16))) {
    const fs::path passwordFile = _folder / "password";
    engine::Files::Write(passwordFile, _password);
    // As nobody, initdb has to create `data` in the folder and read the password file, so both
    // change hands before it runs.
    for (const fs::path& path : {_folder.Path(), passwordFile})
        GiveAway(path);

    const std::string data = _folder / "data";
    if (Run({"initdb", "--pgdata", data, "--username", User, "--pwfile", passwordFile, "--auth",
             "scram-sha-256", "--encoding", "UTF8", "--locale", "C", "--no-sync"}) != 0) {
        throw std::runtime_error("initdb failed: " + engine::Files::Read(_folder / "initdb.log"));
    }
    fs::remove(passwordFile);
    for (int attempt = 0; attempt < StartAttemptCount && _uri.empty(); ++attempt) {
        const int port = FreePort();
        _settings = fmt::format(
            "-p {} -k {} -c listen_addresses=127.0.0.1 -c fsync=off -c shared_buffers=16MB "
            "-c max_connections=20",
            port, _folder.Path().string());
        if (Run({"pg_ctl", "start", "--wait", "--pgdata", data, "--log", _folder / "server.log",
                 "-o", _settings}) == 0) {
            _uri = fmt::format("postgresql://{}@127.0.0.1:{}/postgres", User, port);
        }
    }
    if (_uri.empty()) {
        throw std::runtime_error("PostgreSQL did not start: " +
                                 engine::Files::Read(_folder / "server.log"));
    }
    setenv("PGPASSWORD", _password.c_str(), 1);
}

PostgresServer::~PostgresServer() {
    unsetenv("PGPASSWORD");
    // The result is ignored, as the server may be down already after `Stop`. Immediate mode skips
    // the orderly shutdown. Members are destroyed after this body, so the server is told to stop
    // before `_folder` goes.
    Run({"pg_ctl", "stop", "--wait", "--pgdata", _folder / "data", "--mode", "immediate"});
}

void PostgresServer::Restart() const {
    // pg_ctl reuses the options of the last start on a restart, so `_settings` is not passed here
    // as it is in `Start`.
    if (Run({"pg_ctl", "restart", "--wait", "--pgdata", _folder / "data", "--mode", "fast"}) != 0) {
        throw std::runtime_error("PostgreSQL did not restart: " +
                                 engine::Files::Read(_folder / "server.log"));
    }
}

void PostgresServer::Stop() const {
    if (Run({"pg_ctl", "stop", "--wait", "--pgdata", _folder / "data", "--mode", "fast"}) != 0) {
        throw std::runtime_error("PostgreSQL did not stop: " +
                                 engine::Files::Read(_folder / "server.log"));
    }
}

void PostgresServer::Start() const {
    if (Run({"pg_ctl", "start", "--wait", "--pgdata", _folder / "data", "--log",
             _folder / "server.log", "-o", _settings}) != 0) {
        throw std::runtime_error("PostgreSQL did not start again: " +
                                 engine::Files::Read(_folder / "server.log"));
    }
}

std::string PostgresServer::AllBytes() const {
    std::string bytes;
    for (const auto& entry : fs::recursive_directory_iterator(_folder / "data")) {
        if (entry.is_regular_file()) bytes += engine::Files::Read(entry.path());
    }
    return bytes;
}

int PostgresServer::Run(std::vector<std::string> command) const {
    // The log's name is taken before the next line turns the first element into a full path:
    // "initdb" logs to "initdb.log", which the constructor reads when it fails.
    const std::string logFile = _folder / (command.front() + ".log");
    command.front() = _programFolder + "/" + command.front();
    if (geteuid() == 0) {
        const passwd* const nobody = getpwnam("nobody");
        if (!nobody) return -1;
        const std::vector<std::string> asNobody = {
            "/usr/bin/setpriv", fmt::format("--reuid={}", nobody->pw_uid),
            fmt::format("--regid={}", nobody->pw_gid), "--clear-groups"};
        // setpriv goes in front, changes user and group, and then runs the rest of the line in its
        // own place, so the exit code is still the program's.
        command.insert(command.begin(), asNobody.begin(), asNobody.end());
    }
    const pid_t process = Spawn(std::move(command), logFile);
    int status = 0;
    waitpid(process, &status, 0);
    // A program ended by a signal has no exit code and gives -1, which callers treat as failure
    // like any other value but 0.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

} // namespace support
