/*
 * Reads and writes zip files through libzip, with memory buffers in place of files on disk. Both
 * directions wrap the bytes in a source, open an archive on it and drain the result through
 * `ReadAll`, which enforces the size limit on what really comes out. Sources are reference
 * counted, and the smart pointers here hold one reference of their own beside the archive's.
 */
#include "engine/bundle/Archive.h"

#include "engine/core/Error.h"
#include "engine/core/Text.h"

#include <zip.h>

#include <algorithm>
#include <array>
#include <ctime>
#include <functional>
#include <memory>

namespace engine::Archive {

namespace {

using Source = std::unique_ptr<zip_source_t, decltype(&zip_source_free)>;
using Zip = std::unique_ptr<zip_t, decltype(&zip_discard)>;
using Entry = std::unique_ptr<zip_file_t, decltype(&zip_fclose)>;

// The source does not copy `bytes`, so they must stay alive and unchanged for as long as it is in
// use.
Source SourceOf(std::string_view bytes) {
    Source source(zip_source_buffer_create(bytes.data(), bytes.size(), 0, nullptr),
                  &zip_source_free);
    if (!source) throw std::bad_alloc();
    return source;
}

Zip Open(const Source& source, int flags) {
    Zip zip(zip_open_from_source(source.get(), flags, nullptr), &zip_discard);
    if (!zip) throw Error("not a zip file, or a damaged one");
    // The archive takes over one reference to its source.
    zip_source_keep(source.get());
    return zip;
}

// Refuses control characters, backslashes and colons, and steps that are empty or begin with a
// dot, so `../a` and `a/.b` both fail.
bool IsPlainPath(std::string_view path) {
    const auto isOdd = [](unsigned char each) { return each < ' ' || each == '\\' || each == ':'; };
    return std::ranges::none_of(path, isOdd) &&
           std::ranges::none_of(Text::Split(path, '/'), [](const std::string& step) {
               return step.empty() || step.starts_with('.');
           });
}

/// Trusts no size that the archive states. `read` fills a buffer and returns the count.
template <class Reader>
std::string ReadAll(Reader read, std::size_t maxBytes) {
    std::string bytes;
    std::array<char, 1 << 16> chunk;
    while (const zip_int64_t count = read(chunk.data(), chunk.size())) {
        if (count < 0) throw Error("the zip file is damaged");
        bytes.append(chunk.data(), static_cast<std::size_t>(count));
        // Tested after each chunk, so memory overshoots the limit by at most 64 KiB. The message
        // gives the overall limit, even when `maxBytes` is only the room left.
        if (bytes.size() > maxBytes) throw Error("it holds more than {} MB", MaxBytes >> 20);
    }
    return bytes;
}

/// Zip times are local, so this one reads the same in every time zone.
std::time_t FixedTime() {
    // Noon on 1 January 2000, as years count from 1900 and the month is left at zero.
    std::tm noon{.tm_hour = 12, .tm_mday = 1, .tm_year = 100, .tm_isdst = -1};
    return std::mktime(&noon);
}

} // namespace

Content::FileSet Unpack(std::string_view bytes) {
    const Source source = SourceOf(bytes);
    const Zip zip = Open(source, ZIP_RDONLY);
    const zip_int64_t count = zip_get_num_entries(zip.get(), 0);
    if (count > MaxEntries) throw Error("it holds more than {} files", MaxEntries);

    Content::FileSet files;
    std::size_t room = MaxBytes;
    for (zip_int64_t index = 0; index < count; ++index) {
        const char* const name = zip_get_name(zip.get(), index, 0);
        if (!name || !IsPlainPath(name)) throw Error("entry {} has an unsafe name", index);
        const Entry entry(zip_fopen_index(zip.get(), index, 0), &zip_fclose);
        if (!entry) throw Error("{} cannot be unpacked", name);

        std::string& contents = files[name];
        contents = ReadAll(std::bind_front(zip_fread, entry.get()), room);
        // Cannot wrap round, as `ReadAll` throws beyond `room`. After an entry of 100 MB, the rest
        // share 28 MB.
        room -= contents.size();
    }
    return files;
}

std::string Pack(const Content::FileSet& files) {
    const Source target = SourceOf({});
    Zip zip = Open(target, ZIP_TRUNCATE);
    for (const auto& [name, contents] : files) {
        // libzip reads the contents only in `zip_close`, so this points into `files`, which lasts
        // until then.
        const Source source = SourceOf(contents);
        const zip_int64_t index =
            zip_file_add(zip.get(), name.c_str(), source.get(), ZIP_FL_ENC_UTF_8);
        if (index < 0) throw Error("{}: {}", name, zip_strerror(zip.get()));
        zip_source_keep(source.get());
        zip_file_set_mtime(zip.get(), index, FixedTime(), 0);
    }
    if (zip_close(zip.get()) < 0) throw Error("{}", zip_strerror(zip.get()));
    // A successful close has already freed the archive, so the pointer must let go of it. After a
    // failed close it still owns it and discards it.
    static_cast<void>(zip.release());

    // `target` is still alive after the close thanks to its own reference, and now holds the
    // finished zip.
    if (zip_source_open(target.get()) < 0) throw Error("the zip file cannot be read back");
    return ReadAll(std::bind_front(zip_source_read, target.get()), MaxBytes);
}

} // namespace engine::Archive
