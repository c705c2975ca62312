/*
 * Produces speech by running espeak-ng as a child process and decoding the WAV that it prints.
 * Capture collects the whole output through a pipe, and Speak levels the result and then trims its
 * silence, in that order because the trimming threshold is absolute.
 */
#include "assets/sound/Speech.h"

#include "engine/core/Error.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>

namespace assets {
namespace {

/// Runs a program, without a shell, and returns what it printed.
std::string Capture(std::vector<std::string> command) {
    // These pointers lead into the strings of `command`, which must stay unchanged until the
    // program has started.
    std::vector<char*> arguments;
    for (std::string& word : command)
        arguments.push_back(word.data());
    arguments.push_back(nullptr);

    // Closed on exec, or a program started by another thread would hold this pipe open.
    std::array<int, 2> ends{};
    if (pipe2(ends.data(), O_CLOEXEC) != 0) throw engine::Error("cannot open a pipe");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The duplicate does not inherit close-on-exec, so the child keeps it as its standard output.
    posix_spawn_file_actions_adddup2(&actions, ends[1], STDOUT_FILENO);
    pid_t child = 0;
    const bool started =
        posix_spawnp(&child, arguments[0], &actions, nullptr, arguments.data(), environ) == 0;
    posix_spawn_file_actions_destroy(&actions);
    // While this process holds a write end, the read below would never see the end of the output.
    close(ends[1]);

    std::string output;
    std::array<char, 16384> buffer{};
    // Reading comes before waiting, since a child that fills the pipe blocks until someone empties
    // it.
    for (ssize_t size = 0; (size = read(ends[0], buffer.data(), buffer.size())) > 0;) {
        output.append(buffer.data(), static_cast<std::size_t>(size));
    }
    close(ends[0]);

    // Reported after both ends are closed, so a failed start leaks no descriptor.
    if (!started) throw engine::Error("cannot start {}; is it installed?", command[0]);
    int status = 0;
    if (waitpid(child, &status, 0) != child || status != 0)
        throw engine::Error("{} failed", command[0]);
    return output;
}

} // namespace

Samples Speak(const Json& layer) {
    // "--" ends the options, so text that begins with a dash is still spoken.
    const std::vector<std::string> command{"espeak-ng",
                                           "--stdout",
                                           "-z",
                                           "-v",
                                           layer["voice"].AsText(),
                                           "-s",
                                           std::to_string(layer.Get("speed", 170)),
                                           "-p",
                                           std::to_string(layer.Get("voicePitch", 50)),
                                           "--",
                                           layer["say"].AsText()};
    try {
        Samples speech = DecodeWav(Capture(command));
        Normalize(speech, 1.0f);
        TrimSilence(speech);
        return speech;
    } catch (const engine::Error& error) {
        layer["say"].Fail(error.what());
    }
}

} // namespace assets
