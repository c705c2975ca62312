#pragma once

#include <filesystem>
#include <string>
#include <string_view>

/// Whole-file reading and writing. Contents are bytes; failures throw an `Error` naming the file.
namespace engine::Files {

enum class Access {
    Everyone,
    /// Mode 0600, and 0700 for the folders made on the way.
    OwnerOnly
};

std::string Read(const std::filesystem::path& file);

/// Replaces the file in one step and makes missing folders. After a crash or a power cut the file
/// holds either its old or its new contents. Each write drafts in a file of its own, so that
/// programs writing the same file at once never spoil each other's drafts. With a `previous`, the
/// old contents of an existing file move there.
void Write(const std::filesystem::path& file, std::string_view contents,
           Access access = Access::Everyone, const std::filesystem::path& previous = {});

/// Like `Write`, unless the file is there already, which it then leaves as it is: false. Of two
/// programs making the same file at once, one makes it and the other is told.
bool WriteNew(const std::filesystem::path& file, std::string_view contents,
              Access access = Access::Everyone);

/// A name beside `file` for its next contents, until they are whole. No other draft has it, in
/// this program or another.
std::filesystem::path DraftName(const std::filesystem::path& file);

/// Whether `name` is that of a draft of `file` left by an interrupted write.
bool IsDraftOf(const std::filesystem::path& file, const std::filesystem::path& name);

/// Makes the folder and any missing above it.
void CreateFolders(const std::filesystem::path& folder, Access access = Access::Everyone);

/// False also when it cannot be told.
bool Exists(const std::filesystem::path& path);

/// The folder of the running program.
std::filesystem::path ProgramFolder();

} // namespace engine::Files
