/*
 * Owns the player's folders and the plain and encrypted preference stores, kept together in one
 * system of the World. Open closes what was open, tries to lock the data folder, clears leftover
 * drafts and builds both stores, which only read when another program has the lock. From then on
 * the system saves both at the end of the frame, and the accessors reach them through the World,
 * throwing if the system is not there.
 */
#include "engine/storage/Storage.h"

#include "engine/core/Error.h"
#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "engine/scene/World.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cstdlib>

namespace engine {
namespace {

namespace fs = std::filesystem;

/// Holds the data folder for this program alone, for as long as it lives.
class FolderLock {
public:
    explicit FolderLock(const fs::path& folder) {
        try {
            Files::CreateFolders(folder, Files::Access::OwnerOnly);
        } catch (const Error&) {
            // Saving will fail and say why.
            return;
        }
        const fs::path file = folder / "zelkova.lock";
        // Close-on-exec keeps programs started from here from inheriting the descriptor, which
        // would hold the lock after this one closes it.
        _descriptor = open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        if (_descriptor >= 0 && flock(_descriptor, LOCK_EX | LOCK_NB) != 0) {
            // Only a lock held by another counts. If flock fails for a different reason, or the
            // file cannot be opened, the stores still try to save.
            _isHeldElsewhere = errno == EWOULDBLOCK;
        }
    }
    ~FolderLock() {
        if (_descriptor >= 0) close(_descriptor);
    }
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

    bool IsHeldElsewhere() const { return _isHeldElsewhere; }

private:
    int _descriptor = -1;
    bool _isHeldElsewhere = false;
};

/// Drafts that a crash left behind. Only the folder's owner writes drafts there.
void RemoveDrafts(const fs::path& folder, std::initializer_list<fs::path> files) {
    // With the error code, a folder that cannot be opened yields no entries, and a draft that
    // cannot be removed simply stays.
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(folder, error)) {
        for (const fs::path& file : files) {
            if (Files::IsDraftOf(file, entry.path())) fs::remove(entry.path(), error);
        }
    }
}

struct StorageSystem : System {
    UserFolders folders;
    /// Before the stores, so that it outlasts their last save.
    std::optional<FolderLock> lock;
    std::optional<PreferenceStore> plain;
    std::optional<PreferenceStore> encrypted;
    /// Why the stores only read, when another program holds the folder.
    std::optional<std::string> elsewhere;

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
    // Made absolute now, so that a later change of the working directory does not move the files.
    const fs::path root = fs::absolute(folder);
    return {root, root / "documents", root / "local"};
}

namespace Storage {

void Open(UserFolders folders) {
    StorageSystem& storage = World::Get<StorageSystem>();
    // Whatever was open saves and lets go of its folder first.
    storage.plain.reset();
    storage.encrypted.reset();
    // Released after the stores, whose destructors still write, and before the new lock is taken:
    // flock treats a second open of the same file as another holder, even within one program.
    storage.lock.reset();

    const fs::path& data = folders.data;
    const FolderLock& lock = storage.lock.emplace(data);
    using Saving = PreferenceStore::Saving;
    const Saving saving = lock.IsHeldElsewhere() ? Saving::Off : Saving::On;
    storage.elsewhere.reset();
    if (lock.IsHeldElsewhere()) {
        storage.elsewhere = fmt::format("Another copy of Zelkova is using {}. {}", data.string(),
                                        PreferenceStore::NotSavingText);
        Log::Error("{}", *storage.elsewhere);
    } else {
        RemoveDrafts(data, {"preferences.json", "progress.dat", "progress.key"});
    }
    storage.plain.emplace(data / "preferences.json", fs::path(), saving);
    storage.encrypted.emplace(data / "progress.dat", data / "progress.key", saving);
    // Moved last, because data refers into folders.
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

std::optional<std::string> WhyNotSaving() {
    const StorageSystem& storage = Opened();
    // Asked first: stores that only read also report that they are not saving, and this text names
    // the cause. It is settled in Open and stays until the next one.
    if (storage.elsewhere) return storage.elsewhere;
    if (!storage.plain->IsSaving() || !storage.encrypted->IsSaving()) {
        return std::string(PreferenceStore::NotSavingText);
    }
    return std::nullopt;
}

} // namespace Storage
} // namespace engine
