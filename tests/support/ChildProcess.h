#pragma once

#include <sys/types.h>

#include <csignal>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace support {

/// Starts `command`, a program's path and its arguments, with nothing to read and all that it
/// prints added to `logFile`. Throws an `engine::Error` when it cannot start.
pid_t Spawn(std::vector<std::string> command, const std::filesystem::path& logFile);

/// One of our programs, running beside the test. It is killed when the test ends.
class ChildProcess {
public:
    /// `command` starts with the name of a program in the test's own folder. All that it prints
    /// goes to `logFile`.
    ChildProcess(std::vector<std::string> command, std::filesystem::path logFile);
    ~ChildProcess() { Kill(); }
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    std::string Output() const;
    /// Waits for its end. The exit code, or -1 when a signal ended it.
    int Wait();
    int Kill(int signal = SIGKILL);

private:
    std::filesystem::path _logFile;
    pid_t _id = 0;
    std::optional<int> _exitCode;
};

} // namespace support
