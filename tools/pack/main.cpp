/*
 * Packs a scenario folder into one bundle file from the command line. The world and its types have
 * to stand before packing starts, and the file is written last, so a fault on the way leaves an
 * earlier bundle as it was. Exceptions end up in the log and in the exit code.
 */
#include "engine/app/EngineTypes.h"
#include "engine/bundle/Archive.h"
#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "engine/scene/World.h"
#include "engine/scene/reflection/TypeRegistry.h"
#include "game/GameTypes.h"
#include "pack/Packer.h"

#include <CLI/CLI.hpp>

namespace {

void Pack(const std::filesystem::path& folder, const std::filesystem::path& output) {
    const engine::World world;
    auto& types = engine::World::Get<engine::TypeRegistry>();
    engine::RegisterEngineTypes(types);
    Zelkova::RegisterGameTypes(types);

    const std::string bundle = engine::Archive::Pack(pack::PackScenario(folder));
    // The game will hold the file to the same limits.
    engine::Archive::Unpack(bundle);
    engine::Files::Write(output, bundle);
    engine::Log::Info("Wrote {} ({} kB)", output.string(), bundle.size() / 1000);
}

} // namespace

int main(int argc, char** argv) {
    std::filesystem::path folder;
    std::filesystem::path output;

    CLI::App app("Checks a user-made scenario, bakes it and writes its bundle.");
    app.add_option("folder", folder, "The folder with scene.json")
        ->required()
        ->check(CLI::ExistingDirectory);
    app.add_option("-o,--output", output, "The bundle; by default FOLDER.scenario");
    // Returns from `main` at once on bad arguments or a call for help.
    CLI11_PARSE(app, argc, argv);

    try {
        // Stands inside the `try` because `canonical` can throw. The ending is appended, not
        // swapped: "maps/hill.v2/" gives hill.v2.scenario beside the folder.
        if (output.empty()) output = std::filesystem::canonical(folder).concat(".scenario");
        Pack(folder, output);
        return EXIT_SUCCESS;
    } catch (const std::exception& error) {
        engine::Log::Error("{}", error.what());
        return EXIT_FAILURE;
    }
}
