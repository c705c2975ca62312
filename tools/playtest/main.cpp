/*
 * Runs the game through a script given on the command line. `main` binds the options and hands
 * over to `Run`, which reads the script, starts the game, performs the commands in order, writes
 * the figures if asked to, and fails if an unexpected error was logged.
 */
#include "apps/launch/GameSession.h"
#include "engine/core/Error.h"
#include "engine/core/Files.h"
#include "engine/core/TemporaryFolder.h"
#include "playtest/Player.h"

namespace playtest {
namespace {

struct Options {
    // A fixed default seed, so that runs that don't choose one start alike.
    Zelkova::LaunchOptions launch{.seed = 1};
    std::filesystem::path script;
    std::filesystem::path statistics;
    bool isRealTime = false;
    bool drawsEveryFrame = false;
    bool drawsOneEye = false;
    bool drawsBothEyes = false;
};

void Run(Options options) {
    // Read before anything is started, so a mistake in the script shows at once.
    const std::vector<Command> script = ReadScript(options.script);
    // Declared before the session, and so destroyed after it: the game may use the folder until
    // its end.
    const engine::TemporaryFolder scratch;
    if (options.launch.dataFolder.empty()) options.launch.dataFolder = scratch.Path();

    // Must exist before the session, which it also outlives, as the stage and player do not.
    Journal journal;
    const Zelkova::GameSession session(options.launch);
    Stage stage({options.launch.size, options.isRealTime, options.drawsEveryFrame,
                 options.drawsBothEyes ? 2
                 : options.drawsOneEye ? 1
                                       : 0});
    Player player(stage, journal);
    for (const Command& command : script) {
        player.Perform(command);
    }

    // Written before the check for logged errors, so that such a run still leaves its figures. A
    // command that throws skips both.
    if (!options.statistics.empty()) {
        engine::Files::Write(options.statistics,
                             stage.GetStatistics().Summarize(journal).Dump(true));
    }
    if (const auto error = journal.FirstUnexpectedError()) {
        throw engine::Error("{}: an error was logged: {}", options.script.string(), *error);
    }
}

} // namespace
} // namespace playtest

int main(int argumentCount, char** arguments) {
    // The command line writes into these fields, so they are declared first. `Run` gets a copy
    // when the callback is called and may change it freely.
    playtest::Options options;
    Zelkova::CommandLine commandLine("zelkova-playtest", "Plays the game by a script.",
                                     options.launch);
    commandLine.AddFile("SCRIPT", options.script, "The commands; see docs/playtest.md");
    commandLine.AddFlag("--realtime", options.isRealTime, "Play no faster than a person would");
    commandLine.AddFlag("--draw", options.drawsEveryFrame, "Draw every frame");
    commandLine.AddFlag("--one-eye", options.drawsOneEye, "Draw as one eye of a headset sees");
    commandLine.AddFlag("--both-eyes", options.drawsBothEyes, "Draw both eyes of a headset");
    commandLine.AddFile("--stats", options.statistics, "Write the run's figures here, as JSON");
    return commandLine.Run(argumentCount, arguments, [&] { playtest::Run(options); });
}
