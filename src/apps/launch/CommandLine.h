#pragma once

#include "engine/core/Math.h"
#include "engine/services/RelayAddress.h"

#include <filesystem>
#include <functional>
#include <memory>

namespace CLI {
class App;
}

namespace Zelkova {

/// How a run of the game is set up.
struct LaunchOptions {
    /// Empty for the home scene.
    std::string scene;
    std::uint64_t seed = 0;
    /// Empty for the user's own folders.
    std::filesystem::path dataFolder;
    engine::Int2 size{1280, 720};
    int quality = 1;
    /// Without these the game runs the relay and the service itself.
    std::optional<engine::RelayAddress> relay;
    std::string serviceUrl;
    std::filesystem::path caFile;
};

/// The command line of a program that runs the game: the shared options, and any of its own.
class CommandLine {
public:
    /// What `options` holds now are the defaults.
    CommandLine(const std::string& program, const std::string& summary, LaunchOptions& options);
    ~CommandLine();

    void AddFlag(const std::string& name, bool& value, const std::string& help);
    /// A name without dashes is a positional argument, which must be given.
    void AddFile(const std::string& name, std::filesystem::path& value, const std::string& help);

    /// Parses the arguments and runs `program`. A bad option or an exception becomes one line on
    /// standard error. Returns the exit status.
    int Run(int argumentCount, char** arguments, const std::function<void()>& program);

private:
    std::unique_ptr<CLI::App> _parser;
};

} // namespace Zelkova
