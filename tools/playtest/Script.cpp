/*
 * Turns a script's text into checked commands. `ReadScript` goes through the file line by line,
 * `Tokens` cuts a line into bare or quoted words, and `Parse` holds these against the `Grammars`
 * table, which also supplies the usage text for the error. A line that doesn't fit throws out of
 * `ReadScript`, so the caller gets a whole script or none.
 */
#include "playtest/Script.h"

#include "engine/core/Error.h"
#include "engine/core/Files.h"
#include "engine/core/Text.h"
#include "engine/device/Key.h"

#include <algorithm>
#include <iomanip>
#include <sstream>

namespace playtest {

using namespace engine;

namespace {

/// A command's words come before its numbers.
struct Grammar {
    std::string_view name;
    Verb verb;
    std::size_t wordCount;
    std::size_t numberCount;
    std::string_view usage;
};

constexpr Grammar Grammars[] = {
    {"wait", Verb::Wait, 0, 1, "SECONDS"},
    {"key", Verb::Key, 2, 0, "NAME down|up|tap"},
    {"look", Verb::Look, 0, 2, "YAW PITCH"},
    {"look-at", Verb::LookAt, 1, 0, "NAME"},
    {"wheel", Verb::Wheel, 0, 1, "NOTCHES"},
    {"click", Verb::Click, 1, 0, "TEXT"},
    {"autoplay", Verb::Autoplay, 0, 1, "SECONDS"},
    {"expect-text", Verb::ExpectText, 1, 1, "TEXT SECONDS"},
    {"expect-log", Verb::ExpectLog, 1, 1, "TEXT SECONDS"},
    {"expect-scene", Verb::ExpectScene, 1, 1, "NAME SECONDS"},
    {"screenshot", Verb::Screenshot, 1, 0, "FILE"},
    {"census", Verb::Census, 0, 0, ""},
};

std::vector<std::string> Tokens(const std::string& line) {
    std::vector<std::string> tokens;
    std::istringstream stream(line);
    // A `#` starts a comment only where a token would start: `a#b` stays one token, and a quoted
    // "#1" is one too. At the end of the line the extraction fails and ends the loop.
    for (std::string token; (stream >> std::ws).peek() != '#' && stream >> std::quoted(token);) {
        tokens.push_back(token);
    }
    return tokens;
}

bool IsKeyAction(const std::vector<std::string>& words) {
    return KeyNamed(words[0]) && (words[1] == "down" || words[1] == "up" || words[1] == "tap");
}

Command Parse(const std::vector<std::string>& tokens, const std::string& place) {
    const auto grammar = std::ranges::find(Grammars, tokens.front(), &Grammar::name);
    if (grammar == std::end(Grammars)) throw Error("{}: unknown command", place);

    Command command{.verb = grammar->verb, .place = place};
    for (std::size_t index = 1; index < tokens.size(); ++index) {
        const std::optional<double> number = Text::ParseNumber(tokens[index]);
        // Numbers count as such only after the places for words. `expect-text 12 3` thus looks for
        // the text "12" for 3 seconds. Anything else that is no number lands among the words and
        // makes their count wrong.
        if (index > grammar->wordCount && number) {
            command.numbers.push_back(static_cast<float>(*number));
        } else {
            command.words.push_back(tokens[index]);
        }
    }
    // The counts must be compared first, as `IsKeyAction` indexes two words without a check of its
    // own.
    if (command.words.size() != grammar->wordCount ||
        command.numbers.size() != grammar->numberCount ||
        (command.verb == Verb::Key && !IsKeyAction(command.words))) {
        throw Error("{}: expected {} {}", place, grammar->name, grammar->usage);
    }
    return command;
}

} // namespace

std::vector<Command> ReadScript(const std::filesystem::path& file) {
    std::vector<Command> script;
    int number = 0;
    for (const std::string& line : Text::Split(Files::Read(file), '\n')) {
        // Blank lines and comments are numbered too, so that the number is the line's own in the
        // file.
        const std::string place =
            fmt::format("{}:{}: {}", file.string(), ++number, Text::Trim(line));
        if (const auto tokens = Tokens(line); !tokens.empty())
            script.push_back(Parse(tokens, place));
    }
    return script;
}

} // namespace playtest
