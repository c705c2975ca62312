/*
 * Reads recipe files and writes baked ones for a single recipe, noting the hash of each input and
 * the path of each output for the bakery's receipt.
 */
#include "assets/driver/BakeJob.h"

#include "assets/driver/Hash.h"
#include "engine/core/Error.h"
#include "engine/core/Files.h"

#include <mutex>

namespace assets {

BakeJob::BakeJob(std::filesystem::path recipes, std::filesystem::path output,
                 std::string recipePath)
    : _recipes(std::move(recipes)), _output(std::move(output)), _recipePath(std::move(recipePath)) {
}

std::string BakeJob::Name() const {
    return std::filesystem::path(_recipePath).stem();
}

Json BakeJob::Read(const std::string& path) {
    const std::string text = engine::Files::Read(_recipes / path);
    _inputs[path] = HashBytes(text);
    return Json::Parse(text, path);
}

void BakeJob::Write(const std::string& path, std::string_view bytes) {
    // Normalising comes first, so that "a/../../b" turns into "../b" and is refused, and so that
    // two spellings of one path make one output.
    const std::filesystem::path relative = std::filesystem::path(path).lexically_normal();
    if (relative.empty() || relative.is_absolute() || *relative.begin() == "..") {
        throw engine::Error("{}: \"{}\" lies outside the baked folder", _recipePath, path);
    }
    // Two recipes may name the same file by mistake; the bakery reports that once both are done.
    static std::mutex writing;
    const std::lock_guard lock(writing);
    engine::Files::Write(_output / relative, bytes);
    _outputs.insert(relative);
}

} // namespace assets
