/*
 * Turns command-line arguments into launch options and runs a program under them. The constructor
 * binds the options to fields by reference, so those fields, and the values given to AddFlag and
 * AddFile, must outlive the call to Run. Text that needs more than a plain conversion goes through
 * a parser or a check, whose errors Run reports like any other.
 */
#include "apps/launch/CommandLine.h"

#include "engine/core/Text.h"
#include "engine/render/Graphics.h"

#include <CLI/CLI.hpp>
#include <fmt/core.h>

namespace Zelkova {

using namespace engine;

namespace {

// Accepts 1280x720. An unreadable side counts as 0 and so falls below the smallest; for "640"
// front and back are the same side, so only the count of sides refuses it. The range is checked
// before the sides become int.
Int2 ParseSize(const std::string& text) {
    constexpr int Smallest = 64;
    constexpr int Largest = 8192;
    const std::vector<std::string> sides = Text::Split(text, 'x');
    const long long width = Text::ParseInteger(sides.front()).value_or(0);
    const long long height = Text::ParseInteger(sides.back()).value_or(0);
    if (sides.size() != 2 || std::min(width, height) < Smallest ||
        std::max(width, height) > Largest) {
        throw CLI::ValidationError(
            "--size", fmt::format("expected WxH, each from {} to {}", Smallest, Largest));
    }
    return {width, height};
}

RelayAddress ParseRelay(const std::string& text) {
    const std::optional<RelayAddress> address = RelayAddress::Parse(text);
    if (!address) throw CLI::ValidationError("--relay", "expected HOST or HOST:PORT");
    return *address;
}

// CLI11 takes an empty result as approval and any other text as the error message.
std::string CheckUrl(const std::string& url) {
    const bool isWeb = url.starts_with("https://") || url.starts_with("http://");
    return isWeb ? "" : "expected a URL such as https://example.org:47443";
}

} // namespace

CommandLine::CommandLine(const std::string& program, const std::string& summary,
                         LaunchOptions& options)
    : _parser(std::make_unique<CLI::App>(summary, program)) {
    CLI::App& parser = *_parser;
    const auto addParsed = [&parser](const char* name, auto& value, auto parse, const char* help) {
        // Runs during parsing if the option was given; otherwise the default stays. `value` refers
        // to the caller's field, while `parse` is copied because this lambda outlives the
        // constructor.
        const auto store = [&value, parse](const std::string& text) { value = parse(text); };
        return parser.add_option_function<std::string>(name, store, help);
    };

    parser.set_version_flag("--version", "Zelkova " ZELKOVA_VERSION);
    parser.add_option("--scene", options.scene, "Start in this scene instead of the headquarters")
        ->type_name("NAME");
    parser.add_option("--seed", options.seed, "Start the random numbers from this")->type_name("N");
    parser.add_option("--data-dir", options.dataFolder, "Keep progress and downloads here")
        ->type_name("DIR");
    addParsed("--size", options.size, ParseSize, "The picture's size in pixels")->type_name("WxH");
    parser.add_option("--quality", options.quality, "0 is the fastest and 2 the finest")
        ->check(CLI::Range(0, Graphics::QualityLevels - 1));
    addParsed("--relay", options.relay, ParseRelay, "Meet the other player on this relay")
        ->type_name("HOST[:PORT]");
    parser.add_option("--service", options.serviceUrl, "Use this server's accounts and scenarios")
        ->type_name("URL")
        ->check(CheckUrl);
    parser.add_option("--ca", options.caFile, "Trust this certificate for the service")
        ->check(CLI::ExistingFile);
}

// Defined here because the header only declares CLI::App, and deleting it needs the whole type.
CommandLine::~CommandLine() = default;

void CommandLine::AddFlag(const std::string& name, bool& value, const std::string& help) {
    _parser->add_flag(name, value, help);
}

void CommandLine::AddFile(const std::string& name, std::filesystem::path& value,
                          const std::string& help) {
    // "level" would be positional and so required; "--level" may be left out.
    _parser->add_option(name, value, help)->type_name("FILE")->required(!name.starts_with('-'));
}

int CommandLine::Run(int argumentCount, char** arguments, const std::function<void()>& program) {
    try {
        _parser->parse(argumentCount, arguments);
        program();
        return EXIT_SUCCESS;
    } catch (const CLI::Success& helpOrVersion) {
        // Requests for help and the version are thrown as well; exit prints their text and returns
        // 0.
        return _parser->exit(helpOrVersion);
    } catch (const std::exception& failure) {
        fmt::print(stderr, "{}: {}\n", _parser->get_name(), failure.what());
        return EXIT_FAILURE;
    }
}

} // namespace Zelkova
