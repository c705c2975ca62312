#include "engine/storage/Storage.h"

#include "engine/core/Error.h"
#include "engine/scene/World.h"

#include <cstdlib>

namespace engine {
namespace {

namespace fs = std::filesystem;

struct StorageSystem : System {
    UserFolders folders;
    std::optional<PreferenceStore> plain;
    std::optional<PreferenceStore> encrypted;

    void Run(Phase phase) override {
        if (phase != Phase::EndOfFrame) return;
        plain->Save();
        encrypted->Save();
    }
};

StorageSystem& Opened() {
    StorageSystem* const storage = World::Find<StorageSystem>();
    if (!storage) throw std::logic_error("The storage has not been opened");
    return *storage;
}

/// The conventions say to ignore a variable that holds no absolute path.
std::optional<fs::path> FolderIn(const char* variable) {
    const char* const value = std::getenv(variable);
    return value && *value == '/' ? std::optional<fs::path>(value) : std::nullopt;
}

} // namespace

UserFolders UserFolders::OfCurrentUser() {
    const std::optional<fs::path> home = FolderIn("HOME");
    if (!home) throw Error("HOME is not set; name a folder for your progress with --data-dir");
    const fs::path shared = FolderIn("XDG_DATA_HOME").value_or(*home / ".local/share");
    return {shared / "zelkova", FolderIn("XDG_DOCUMENTS_DIR").value_or(*home / "Documents"),
            shared};
}

UserFolders UserFolders::Under(const fs::path& folder) {
    const fs::path root = fs::absolute(folder);
    return {root, root / "documents", root / "local"};
}

namespace Storage {

void Open(UserFolders folders) {
    StorageSystem& storage = World::Get<StorageSystem>();
    storage.plain.emplace(folders.data / "preferences.json");
    storage.encrypted.emplace(folders.data / "progress.dat", folders.data / "progress.key");
    storage.folders = std::move(folders);
}

const UserFolders& Folders() {
    return Opened().folders;
}

PreferenceStore& Plain() {
    return *Opened().plain;
}

PreferenceStore& Encrypted() {
    return *Opened().encrypted;
}

} // namespace Storage
} // namespace engine
