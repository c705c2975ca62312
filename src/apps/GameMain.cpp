/*
 * Starts the game: a random seed is the default that --seed may replace, and the parsed options
 * build a session that stays alive while the desktop or headset loop runs.
 */
#include "apps/launch/GameSession.h"
#include "engine/app/MainLoop.h"

#include <random>

int main(int argumentCount, char** arguments) {
    Zelkova::LaunchOptions options{.seed = std::random_device()()};
    bool usesHeadset = false;
    Zelkova::CommandLine commandLine("zelkova", "Command a tank and its platoon.", options);
    commandLine.AddFlag("--vr", usesHeadset, "Play in an OpenXR headset");
    return commandLine.Run(argumentCount, arguments, [&] {
        const Zelkova::GameSession session(options);
        const auto run = usesHeadset ? engine::RunInHeadset : engine::RunOnDesktop;
        run("Zelkova", options.size);
    });
}
