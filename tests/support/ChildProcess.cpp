#include "support/ChildProcess.h"

#include "engine/core/Error.h"
#include "engine/core/Files.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

namespace support {

pid_t Spawn(std::vector<std::string> command, const std::filesystem::path& logFile) {
    std::vector<char*> arguments;
    for (std::string& word : command)
        arguments.push_back(word.data());
    arguments.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, logFile.c_str(),
                                     O_WRONLY | O_CREAT | O_APPEND, S_IRUSR | S_IWUSR);
    posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    pid_t process = 0;
    const int error =
        posix_spawn(&process, arguments[0], &actions, nullptr, arguments.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (error != 0) throw engine::Error("Cannot start {}", command.front());
    return process;
}

ChildProcess::ChildProcess(std::vector<std::string> command, std::filesystem::path logFile)
    : _logFile(std::move(logFile)) {
    command.front() = engine::Files::ProgramFolder() / command.front();
    std::filesystem::remove(_logFile);
    _id = Spawn(std::move(command), _logFile);
}

std::string ChildProcess::Output() const {
    return engine::Files::Read(_logFile);
}

int ChildProcess::Wait() {
    if (!_exitCode) {
        int status = 0;
        waitpid(_id, &status, 0);
        _exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    return *_exitCode;
}

int ChildProcess::Kill(int signal) {
    if (!_exitCode) kill(_id, signal);
    return Wait();
}

} // namespace support
