#include "apps/launch/GameSession.h"
#include "engine/app/DesktopLoop.h"

#include <random>

int main(int argumentCount, char** arguments) {
    Zelkova::LaunchOptions options{.seed = std::random_device()()};
    Zelkova::CommandLine commandLine("zelkova", "Command a tank and its platoon.", options);
    return commandLine.Run(argumentCount, arguments, [&] {
        const Zelkova::GameSession session(options);
        engine::RunOnDesktop("Zelkova", options.size);
    });
}
