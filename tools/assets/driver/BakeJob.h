#pragma once

#include "assets/driver/Vocabulary.h"

#include <filesystem>
#include <map>
#include <set>
#include <string>

namespace assets {

/// The baking of one recipe file. A baker reads and writes only through its job, which is how the
/// bakery knows what to bake again after an edit and what to remove with a recipe.
class BakeJob {
public:
    BakeJob(std::filesystem::path recipes, std::filesystem::path output, std::string recipePath);

    /// Relative to the folder of recipes, such as "terrain/Quarry.json".
    const std::string& RecipePath() const { return _recipePath; }
    /// The recipe's file name without folder and extension.
    std::string Name() const;

    Json ReadRecipe() { return Read(_recipePath); }
    /// Reads another file by its path from the folder of recipes.
    Json Read(const std::string& path);
    /// Writes a baked file by the path that the game knows it by, such as "terrain/Quarry.terrain".
    void Write(const std::string& path, std::string_view bytes);

    /// The hash of each file read.
    const std::map<std::string, std::uint64_t>& Inputs() const { return _inputs; }
    const std::set<std::string>& Outputs() const { return _outputs; }

private:
    std::filesystem::path _recipes;
    std::filesystem::path _output;
    std::string _recipePath;
    std::map<std::string, std::uint64_t> _inputs;
    std::set<std::string> _outputs;
};

} // namespace assets
