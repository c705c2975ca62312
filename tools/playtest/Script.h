#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace playtest {

enum class Verb {
    Wait,
    Key,
    Look,
    LookAt,
    Wheel,
    Click,
    Autoplay,
    ExpectText,
    ExpectLog,
    ExpectScene,
    Screenshot,
    Census
};

/// One line of a script, with its arguments sorted by kind.
struct Command {
    Verb verb = Verb::Wait;
    std::vector<std::string> words;
    std::vector<float> numbers;
    /// The file, the line's number and its text.
    std::string place;
};

/// Checks every line before any is played. Throws an `Error` that names the first bad one.
std::vector<Command> ReadScript(const std::filesystem::path& file);

} // namespace playtest
