#pragma once

#include "engine/scene/content/Content.h"

#include <optional>

namespace engine {

struct SceneRules;

/// A stranger's scene and its files, added to the content for as long as this lives; what has been
/// loaded from it stays. Its entry "scenes/NAME.json" is the scene NAME, and any other entry X is
/// the file "bundle/X", so it hides nothing of the game's. One is open at a time.
class Bundle {
public:
    static constexpr std::string_view Folder = "bundle/";

    /// The entries of a bundle file. Throws an `Error` for one that is unreadable or unsound.
    static Content::FileSet ReadEntries(const std::filesystem::path& file);

    /// Throws an `Error` when the scene breaks the rules.
    Bundle(Content::FileSet entries, const SceneRules& rules);
    ~Bundle();
    Bundle(const Bundle&) = delete;
    Bundle& operator=(const Bundle&) = delete;

    /// Of its first scene; none when it has no scene.
    const std::optional<std::string>& SceneName() const { return _sceneName; }

private:
    std::optional<std::string> _sceneName;
};

} // namespace engine
