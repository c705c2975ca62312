/*
 * Parses the command line and then either bakes all recipes or draws one contact sheet. A full
 * bake hands the bakers to BakeAll, logs the errors it collects and turns them into the exit code.
 * The sheet takes a shorter way, without the ledger or the search for outdated recipes.
 */
#include "assets/driver/Bakery.h"
#include "assets/driver/Hash.h"
#include "assets/model/ModelBaker.h"
#include "assets/sound/SoundBaker.h"
#include "assets/terrain/TerrainBaker.h"
#include "assets/texture/ContactSheet.h"
#include "assets/texture/TextureBaker.h"
#include "engine/core/Files.h"
#include "engine/core/Log.h"

#include <CLI/CLI.hpp>

#include <thread>

namespace {

int BakeEverything(const assets::BakeSettings& settings) {
    const assets::BakeReport report =
        assets::BakeAll(settings, {
                                      {"terrain", assets::BakeTerrainFiles},
                                      {"models", assets::BakeModels},
                                      {"sounds", assets::BakeSounds},
                                      {"textures", assets::BakeTextures},
                                  });
    for (const std::string& error : report.errors)
        engine::Log::Error("{}", error);
    if (report.baked > 0) engine::Log::Info("Baked {} recipes", report.baked);
    return report.errors.empty() ? EXIT_SUCCESS : EXIT_FAILURE;
}

} // namespace

int main(int argc, char** argv) {
    // The number of hardware threads may be reported as 0, which BakeAll treats as one worker.
    assets::BakeSettings settings{.threads = std::thread::hardware_concurrency()};
    std::string sheetRecipe;
    std::vector<std::string> sheetNames;
    assets::PortraitView view;

    CLI::App app("Bakes the game's assets from their recipes.");
    app.add_option("recipes", settings.recipes, "The folder of recipes")
        ->required()
        ->check(CLI::ExistingDirectory);
    app.add_option("output", settings.output, "The folder to bake into, or the sheet's PNG file")
        ->required();
    app.add_option("-j,--jobs", settings.threads, "Recipes to bake at once");
    CLI::Option* const sheet =
        app.add_option("--sheet", sheetRecipe,
                       "Only draw a contact sheet of this recipe, such as models/farm.json");
    app.add_option("--only", sheetNames, "The entries to show on the sheet")->needs(sheet);
    app.add_option("--yaw", view.yaw, "The sheet's view of models; 0 is from the front")
        ->needs(sheet);
    app.add_option("--pitch", view.pitch, "90 is from above")->needs(sheet);
    app.add_option("--zoom", view.zoom, "1 fits each model")->needs(sheet);
    // The macro returns from main by itself on a wrong argument or a call for help.
    CLI11_PARSE(app, argc, argv);

    try {
        if (*sheet) {
            // Here "output" names a file, so the job gets the folder around it. The sheet itself
            // is written directly and is in no receipt.
            assets::BakeJob job(settings.recipes, settings.output.parent_path(), sheetRecipe);
            engine::Files::Write(settings.output,
                                 DrawContactSheet(job, sheetNames, view).EncodePng());
            return EXIT_SUCCESS;
        }
        // The version is the hash of the running program, so a build with different bytes makes
        // every earlier bake out of date. The path exists on Linux.
        settings.toolVersion = assets::HashBytes(engine::Files::Read("/proc/self/exe"));
        return BakeEverything(settings);
    } catch (const std::exception& error) {
        engine::Log::Error("{}", error.what());
        return EXIT_FAILURE;
    }
}
