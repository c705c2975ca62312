#pragma once

#include "engine/core/Json.h"
#include "server/scenarios/OfferedBundle.h"

#include <map>
#include <mutex>

namespace server {

/// Offers the "*.scenario" bundles in some folders, following changes to them. A file that is no
/// bundle, repeats a title, or has a title that is another's followed by a platform identifier, or
/// the reverse, is left out with a warning; of two that clash, the one written last. Safe to use
/// from several threads.
class ScenarioShelf {
public:
    /// A missing folder counts as empty.
    explicit ScenarioShelf(std::vector<std::filesystem::path> folders);

    /// The records of all bundles, in the order of their titles.
    engine::Json List();
    /// `name` is a title followed by a platform identifier; it is never used as a path.
    std::shared_ptr<const OfferedBundle> Find(std::string_view name);

private:
    struct FileStamp {
        std::filesystem::path file;
        std::filesystem::file_time_type modified;
        std::uintmax_t size;

        bool operator==(const FileStamp&) const = default;
    };

    std::vector<FileStamp> Survey() const;
    void Refresh();
    void Add(const std::filesystem::path& file);
    /// The title on the shelf that `title` could be mistaken for, or empty.
    std::string_view LookAlike(std::string_view title) const;

    std::vector<std::filesystem::path> _folders;
    std::mutex _mutex;
    std::vector<FileStamp> _stamps;
    std::map<std::string, std::shared_ptr<const OfferedBundle>, std::less<>> _bundlesByTitle;
};

} // namespace server
