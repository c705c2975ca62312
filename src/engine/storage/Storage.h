#pragma once

#include "engine/storage/PreferenceStore.h"

#include <optional>
#include <string>

namespace engine {

/// Where the player's files go. None of the folders need exist yet.
struct UserFolders {
    /// The game's own: preferences, downloads, the account.
    std::filesystem::path data;
    /// These two are shared with other programs.
    std::filesystem::path documents;
    std::filesystem::path localApplicationData;

    /// By the XDG conventions.
    static UserFolders OfCurrentUser();
    /// All within one folder.
    static UserFolders Under(const std::filesystem::path& folder);
};

/// The player's files and the two preference stores.
namespace Storage {

/// Whoever makes the `World` calls this before anything else here.
void Open(UserFolders folders);

const UserFolders& Folders();
PreferenceStore& Plain();
PreferenceStore& Encrypted();

/// What the player should be told while changes to the stores are lost: another copy of the game
/// holds the folder, or the files cannot be written. None while all is saved.
std::optional<std::string> WhyNotSaving();

} // namespace Storage
} // namespace engine
