#pragma once

#include "assets/driver/BakeJob.h"

#include <functional>
#include <vector>

namespace assets {

/// Turns each JSON file in and below a folder of recipes into baked files. Files whose names begin
/// with "_" only serve other recipes. `bake` runs on many threads at once, must give the same bytes
/// for the same recipe, and throws when the recipe is wrong.
struct Baker {
    std::string folder;
    std::function<void(BakeJob&)> bake;
};

struct BakeSettings {
    std::filesystem::path recipes;
    std::filesystem::path output;
    unsigned threads = 1;
    /// What was baked by another version is out of date.
    std::uint64_t toolVersion = 0;
};

struct BakeReport {
    int baked = 0;
    std::vector<std::string> errors;
};

/// Bakes the recipes that are out of date, starting with the first baker's, and removes baked files
/// that no recipe makes any more. A faulty recipe does not stop the others.
BakeReport BakeAll(const BakeSettings& settings, const std::vector<Baker>& bakers);

} // namespace assets
