/*
 * Turns an author's folder into the files of a bundle: it reads them, bakes the ground, writes the
 * templates out into one scene and then loads the result to draw up its listing. The steps pass
 * one set of files along and their order matters, since the JSON sources are needed for baking and
 * are dropped before the finished scene and manifest go in.
 */
#include "pack/Packer.h"

#include "assets/terrain/TerrainBaker.h"
#include "engine/core/Error.h"
#include "engine/core/Files.h"
#include "engine/core/Text.h"
#include "engine/scene/Scenes.h"
#include "engine/scene/content/Blueprint.h"
#include "game/scenario/bundle/Placeholders.h"
#include "game/scenario/bundle/ScenarioBundle.h"

namespace pack {

using namespace engine;
namespace fs = std::filesystem;

namespace {

constexpr const char* SceneFile = "scene.json";
constexpr const char* TerrainRecipe = "terrain.json";

/// What the scenario service accepts.
constexpr int MaxNameLength = 50;
constexpr int MaxDescriptionLength = 2000;

Content::FileSet ReadFolder(const fs::path& folder) {
    Content::FileSet files;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(folder)) {
        const std::string name = entry.path().lexically_relative(folder).generic_string();
        // The added slash lets one search find hidden names at the top and further down: both
        // ".git/a.json" and "old/.b.png" are left out.
        const bool isHidden = Text::Contains("/" + name, "/.");
        const fs::path kind = entry.path().extension();
        const bool isWanted = kind == ".json" || kind == ".glb" || kind == ".png" || kind == ".wav";
        if (entry.is_regular_file() && isWanted && !isHidden) files[name] = Files::Read(entry);
    }
    return files;
}

// Adds two baked entries, or nothing when the folder has no terrain recipe. A recipe that extends
// another is merged with it first, so the baker gets a single whole one.
void BakeGround(Content::FileSet& files) {
    if (!files.contains(TerrainRecipe)) return;
    Json recipe = Json::Parse(files[TerrainRecipe], TerrainRecipe);
    if (const Json* const base = recipe.Find("extends")) {
        recipe = Content::ReadJson("recipes/" + base->AsText()).Merged(recipe);
        recipe.Erase("extends");
    }
    const assets::BakedTerrain baked = assets::BakeTerrain(recipe);
    files["ground.terrain"] = baked.terrain.Serialize();
    files["ground.navigation"] = baked.navigation.Serialize();
}

/// A bundle's scene extends nothing, so every template is written out here.
Json FlattenScene(const Content::FileSet& files) {
    if (!files.contains(SceneFile)) throw Error("there is no {}", SceneFile);
    Content::FileSet ownFiles = files;
    std::erase_if(ownFiles, [](const auto& file) { return file.first.starts_with("scenes/"); });
    // Works on a copy, as the caller still needs the full set. `mounted` is not read, but it has
    // to live until the scene is expanded.
    const auto mounted = Zelkova::ScenarioBundle::Open(std::move(ownFiles));
    return ExpandBlueprint(Json::Parse(files.at(SceneFile), SceneFile));
}

Json ListingOf(Scene& scene) {
    const auto* const manifest = scene.Stage().FindBelow<Zelkova::ScenarioManifest>();
    // A title of nothing but blanks counts as missing.
    if (!manifest || Text::Trim(manifest->Title).empty()) {
        throw Error("the scene needs a ScenarioManifest with a _title");
    }
    if (std::max(Text::Length(manifest->Title), Text::Length(manifest->Author)) > MaxNameLength ||
        Text::Length(manifest->Description) > MaxDescriptionLength) {
        throw Error("_title and _author hold at most {} characters, _description {}", MaxNameLength,
                    MaxDescriptionLength);
    }
    return Json::Object({{"Title", manifest->Title},
                         {"Author", manifest->Author},
                         {"Description", manifest->Description}});
}

} // namespace

Content::FileSet PackScenario(const fs::path& folder) {
    Content::FileSet files = ReadFolder(folder);
    BakeGround(files);
    const Json scene = FlattenScene(files);
    // This has to come before the scene and the manifest are added, for they end in .json too.
    std::erase_if(files, [](const auto& file) { return file.first.ends_with(".json"); });

    // The canonical path gives a real name even for "." or "maps/hill/", which becomes
    // scenes/hill.json.
    const std::string name = fs::canonical(folder).filename();
    files["scenes/" + name + ".json"] = scene.Dump();
    // The bundle is opened before it has a manifest, because the manifest is taken from the
    // rehearsed scene. It stays open until the return.
    const auto bundle = Zelkova::ScenarioBundle::Open(files);
    files["manifest.json"] = ListingOf(*Zelkova::ScenarioBundle::Rehearse(name)).Dump(true);
    return files;
}

} // namespace pack
