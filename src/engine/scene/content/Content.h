#pragma once

#include "engine/core/Json.h"

#include <filesystem>
#include <map>

/// The game's files by relative path, such as "scenes/Base.json" or "models/Sherman.glb". They come
/// from the authored and the baked folder beside the program, or from a set mounted in memory.
namespace engine::Content {

/// Paths and the bytes of their files.
using FileSet = std::map<std::string, std::string, std::less<>>;

/// False also for a path that would lead out of the content.
bool Exists(std::string_view path);
/// These throw an `Error` that names the file.
std::string Read(std::string_view path);
Json ReadJson(std::string_view path);

/// Adds files under `name`, in place of those mounted under it before. They hide files on disk.
void Mount(const std::string& name, FileSet files);
void Unmount(const std::string& name);

/// The folder that holds content/ and baked/.
std::filesystem::path ShareFolder();

} // namespace engine::Content
