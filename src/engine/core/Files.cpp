/*
 * Reads and replaces whole files through POSIX calls. A write goes to a draft with a name of its
 * own beside the target, is synced to disk, and only then takes the target's name by a rename or a
 * hard link; the folder is synced last. Failures travel in `errno` until `Fail` turns it into an
 * `Error`, so cleanup on the way there saves and restores it.
 */
#include "engine/core/Files.h"

#include "engine/core/Error.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cstring>

namespace engine::Files {
namespace {

namespace fs = std::filesystem;

[[noreturn]] void Fail(std::string_view action, const fs::path& path) {
    // Taken first, before building the path text or the message can change `errno`.
    const char* const reason = std::strerror(errno);
    throw Error("Cannot {} {}: {}", action, path.string(), reason);
}

/// An open file descriptor, or a negative number when opening failed.
struct Descriptor {
    const int number;

    ~Descriptor() {
        if (number >= 0) close(number);
    }
};

// O_EXCL refuses a name that is already there. When this returns false a partial file may remain,
// which the callers unlink.
bool WriteSynced(const fs::path& file, std::string_view contents, mode_t mode) {
    const Descriptor output{open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode)};
    if (output.number < 0) return false;
    while (!contents.empty()) {
        const ssize_t written = write(output.number, contents.data(), contents.size());
        // An interrupted call gives -1 with EINTR and is tried again. A short write drops just the
        // bytes taken: 4 written out of 10 leave 6 for the next round.
        if (written < 0 && errno != EINTR) return false;
        if (written > 0) contents.remove_prefix(static_cast<std::size_t>(written));
    }
    // Without this the rename could reach the disk before the contents, and a power cut could
    // leave a partial file under the final name.
    return fsync(output.number) == 0;
}

constexpr std::string_view DraftEnding = ".new";

/// The file stays in place until the draft replaces it: a missing file reads as a fresh start.
void KeepAsPrevious(const fs::path& file, const fs::path& previous, mode_t mode) {
    // `link` cannot replace an existing name, so the second link gets a draft name first and is
    // then renamed over an older `previous`.
    const fs::path link = DraftName(previous);
    if (::link(file.c_str(), link.c_str()) == 0 && rename(link.c_str(), previous.c_str()) == 0) {
        return;
    }
    unlink(link.c_str());
    // Where hard links fail, a copy.
    const fs::path copy = DraftName(previous);
    if (!WriteSynced(copy, Read(file), mode) || rename(copy.c_str(), previous.c_str()) != 0) {
        const int reason = errno;
        unlink(copy.c_str());
        errno = reason;
        Fail("keep", previous);
    }
}

/// A rename is only durable once its folder is.
void SyncFolder(const fs::path& folder) {
    // A folder that cannot be opened or synced is no failure: the new contents already stand under
    // their name.
    const Descriptor handle{open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)};
    if (handle.number >= 0) fsync(handle.number);
}

} // namespace

fs::path DraftName(const fs::path& file) {
    // The process number separates programs and the counter separates threads and calls: "a.json"
    // in process 812 first gives "a.json.812-1.new".
    static std::atomic<unsigned> lastNumber = 0;
    return fmt::format("{}.{}-{}{}", file.string(), getpid(), ++lastNumber, DraftEnding);
}

std::string Read(const fs::path& file) {
    const Descriptor input{open(file.c_str(), O_RDONLY | O_CLOEXEC)};
    if (input.number < 0) Fail("read", file);

    std::string contents;
    std::array<char, 65536> block;
    // A count of 0 is the end of the file and ends the loop; -1 with EINTR passes both tests and
    // reads again.
    while (const ssize_t count = read(input.number, block.data(), block.size())) {
        if (count < 0 && errno != EINTR) Fail("read", file);
        if (count > 0) contents.append(block.data(), static_cast<std::size_t>(count));
    }
    return contents;
}

void Write(const fs::path& file, std::string_view contents, Access access,
           const fs::path& previous) {
    // Made absolute first, since a bare "a.json" has an empty parent path, which `SyncFolder`
    // could not open.
    const fs::path folder = fs::absolute(file).parent_path();
    CreateFolders(folder, access);

    const fs::path draft = DraftName(file);
    const mode_t mode = access == Access::OwnerOnly ? 0600 : 0666;
    const auto fail = [&] {
        const int reason = errno;
        unlink(draft.c_str());
        errno = reason;
        Fail("write", file);
    };
    if (!WriteSynced(draft, contents, mode)) fail();
    // The old contents are kept once the draft is whole but before it replaces the file, so a
    // failure here leaves the file as it was. `KeepAsPrevious` throws its own message, so only the
    // draft needs removing.
    try {
        if (!previous.empty() && Exists(file)) KeepAsPrevious(file, previous, mode);
    } catch (const Error&) {
        unlink(draft.c_str());
        throw;
    }
    if (rename(draft.c_str(), file.c_str()) != 0) fail();
    SyncFolder(folder);
}

bool WriteNew(const fs::path& file, std::string_view contents, Access access) {
    const fs::path folder = fs::absolute(file).parent_path();
    CreateFolders(folder, access);

    const fs::path draft = DraftName(file);
    const mode_t mode = access == Access::OwnerOnly ? 0600 : 0666;
    const bool isWritten = WriteSynced(draft, contents, mode);
    // `link` fails with EEXIST when the name is taken, which makes the test and the creation one
    // step: of two programs, one succeeds.
    bool isMade = isWritten && link(draft.c_str(), file.c_str()) == 0;
    const bool isThere = isWritten && !isMade && errno == EEXIST;
    if (isWritten && !isMade && !isThere && !Exists(file)) {
        // Without hard links, a rename: another program may come between the test and the move.
        isMade = rename(draft.c_str(), file.c_str()) == 0;
    }
    const int reason = errno;
    // After a link the draft is just a second name for the same file, so removing it leaves the
    // contents in place; after a rename it is gone already.
    unlink(draft.c_str());
    if (isThere) return false;
    if (!isMade) {
        errno = reason;
        Fail("write", file);
    }
    SyncFolder(folder);
    return true;
}

bool IsDraftOf(const fs::path& file, const fs::path& name) {
    const std::string start = file.filename().string() + ".";
    const std::string text = name.filename().string();
    // The length test asks for something between the two ends. "a.json.new" both starts with
    // "a.json." and ends with ".new" by sharing a dot, but its 10 characters are not more than 7 +
    // 4.
    return text.size() > start.size() + DraftEnding.size() && text.starts_with(start) &&
           text.ends_with(DraftEnding);
}

void CreateFolders(const fs::path& folder, Access access) {
    if (folder.empty() || Exists(folder)) return;
    // Parents come first. The recursion stops at a folder that exists, at an empty path, or at the
    // root, which is its own parent.
    if (folder.parent_path() != folder) CreateFolders(folder.parent_path(), access);
    const mode_t mode = access == Access::OwnerOnly ? 0700 : 0777;
    // Another program may make the folder after the test above, so EEXIST counts as success.
    if (mkdir(folder.c_str(), mode) != 0 && errno != EEXIST) Fail("create", folder);
}

bool Exists(const fs::path& path) {
    std::error_code ignored;
    return fs::exists(path, ignored);
}

fs::path ProgramFolder() {
    return fs::read_symlink("/proc/self/exe").parent_path();
}

} // namespace engine::Files
