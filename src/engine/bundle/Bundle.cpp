/*
 * Reads a bundle file into entries, then sorts them into game paths and mounts them until the
 * object is destroyed. The first scene found is checked and keeps its path; the other entries move
 * under `Folder`.
 */
#include "engine/bundle/Bundle.h"

#include "engine/bundle/Archive.h"
#include "engine/bundle/SceneRules.h"
#include "engine/core/Error.h"
#include "engine/core/Files.h"
#include "engine/scene/content/Assets.h"

namespace engine {

namespace {

constexpr const char* MountName = "bundle";
constexpr std::size_t MaxSceneBytes = 2 << 20;

bool IsScene(const std::filesystem::path& entry) {
    return entry.parent_path() == "scenes" && entry.extension() == ".json";
}

void CheckScene(const std::string& path, std::string_view text, const SceneRules& rules) {
    // A scene keeps its own path, so unlike the other files it could clash with one of the game's.
    if (Content::Exists(path)) throw Error("{}: the game has a scene of this name", path);
    if (text.size() > MaxSceneBytes)
        throw Error("{}: larger than {} MB", path, MaxSceneBytes >> 20);
    rules.Check(Json::Parse(text, path));
}

} // namespace

Content::FileSet Bundle::ReadEntries(const std::filesystem::path& file) {
    std::error_code error;
    // On failure the size comes back as the largest possible number, so this one test also catches
    // a file that cannot be read.
    if (std::filesystem::file_size(file, error) > Archive::MaxBytes) {
        throw Error("{}: {}", file.string(), error ? error.message() : "too large");
    }
    return Archive::Unpack(Files::Read(file));
}

Bundle::Bundle(Content::FileSet entries, const SceneRules& rules) {
    Content::FileSet files;
    for (auto& [path, contents] : entries) {
        if (!_sceneName && IsScene(path)) {
            CheckScene(path, contents, rules);
            // For example, "scenes/hill.json" gives "hill".
            _sceneName = std::filesystem::path(path).stem();
            files[path] = std::move(contents);
        } else {
            files[std::string(Folder) + path] = std::move(contents);
        }
    }
    // An earlier bundle may have had files of the same names.
    Assets::Forget(Folder);
    // Comes last, so that a scene that fails its check leaves nothing mounted; the destructor
    // would not run to undo it.
    Content::Mount(MountName, std::move(files));
}

Bundle::~Bundle() {
    Content::Unmount(MountName);
}

} // namespace engine
