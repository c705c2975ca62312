#pragma once

#include "engine/core/Json.h"

#include <map>

namespace engine {

/// What a stranger's scene may hold. Such a scene is spelled out in full, without "extends" or
/// parameters, so that what is checked is all that gets built and no small file can grow large.
struct SceneRules {
    /// Throws an `Error` that names the place of the first thing that is not allowed.
    void Check(const Json& scene) const;
    /// Throws unless the file lies in one of `folders`.
    void CheckReference(std::string_view path) const;

    /// The components that it may use, and how many of each.
    std::map<std::string_view, int> classes;
    std::vector<int> layers;
    /// Where the files that it names may come from, as in "models/".
    std::vector<std::string_view> folders;
};

} // namespace engine
