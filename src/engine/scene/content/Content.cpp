/*
 * Finds a file's bytes by relative path, first in the sets mounted in memory and then on disk.
 * Exists and Read search in the same order, so they agree on which file counts. The sets live in a
 * World system, while the share folder is worked out once per run.
 */
#include "engine/scene/content/Content.h"

#include "engine/core/Error.h"
#include "engine/core/Files.h"
#include "engine/core/Text.h"
#include "engine/scene/World.h"

namespace engine::Content {
namespace {

struct Mounts : System {
    std::map<std::string, FileSet> sets;
};

const std::string* FindMounted(std::string_view path) {
    const Mounts* const mounts = World::Find<Mounts>();
    if (!mounts) return nullptr;
    // Sets are tried in the order of their names, so of two that hold the path, the first by name
    // wins.
    for (const auto& [name, files] : mounts->sets) {
        if (const auto file = files.find(path); file != files.end()) return &file->second;
    }
    return nullptr;
}

// A leading slash shows up as an empty step, and joining such a path to a folder would replace the
// folder. "scenes/Base.json" passes; "/a", "a//b" and "../a" do not.
bool StaysInside(std::string_view path) {
    return std::ranges::none_of(Text::Split(path, '/'), [](const std::string& step) {
        return step.empty() || step.starts_with('.') || step.find('\0') != step.npos;
    });
}

std::optional<std::filesystem::path> FindOnDisk(std::string_view path) {
    if (!StaysInside(path)) return std::nullopt;
    // Authored first, so that an artist's file takes the place of a baked one.
    for (const char* folder : {"content", "baked"}) {
        const std::filesystem::path file = ShareFolder() / folder / path;
        if (Files::Exists(file)) return file;
    }
    return std::nullopt;
}

} // namespace

bool Exists(std::string_view path) {
    return FindMounted(path) || FindOnDisk(path);
}

std::string Read(std::string_view path) {
    if (const std::string* const bytes = FindMounted(path)) return *bytes;
    if (const auto file = FindOnDisk(path)) return Files::Read(*file);
    throw Error("{}: no such file", path);
}

Json ReadJson(std::string_view path) {
    return Json::Parse(Read(path), path);
}

void Mount(const std::string& name, FileSet files) {
    World::Get<Mounts>().sets[name] = std::move(files);
}

// Assets already loaded from the set stay cached until they are forgotten.
void Unmount(const std::string& name) {
    World::Get<Mounts>().sets.erase(name);
}

std::filesystem::path ShareFolder() {
    static const std::filesystem::path folder =
        Files::ProgramFolder().parent_path() / "share/zelkova";
    return folder;
}

} // namespace engine::Content
