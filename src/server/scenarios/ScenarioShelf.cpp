/*
 * Keeps a map from title to loaded bundle in step with the folders. Both public calls take the
 * lock and then refresh: the folders are surveyed, and if a file's path, time or size differs from
 * last time, the whole map is rebuilt, oldest file first. `Find` undoes the platform suffix of a
 * request, and `Add` keeps out titles that would make this ambiguous.
 */
#include "server/scenarios/ScenarioShelf.h"

#include "engine/core/Error.h"
#include "engine/core/Log.h"

#include <algorithm>
#include <array>

namespace server {
namespace {

namespace fs = std::filesystem;
using engine::Json;

struct Platform {
    std::string_view identifier;
    std::string_view hashField;
};

/// One bundle serves them all.
constexpr std::array<Platform, 6> Platforms{{
    {"Android", "AndroidBundleHash"},
    {"iOS", "iOSBundleHash"},
    {"StandaloneOSX", "MacBundleHash"},
    {"StandaloneWindows64", "WindowsBundleHash"},
    {"WebGL", "WebGLBundleHash"},
    {"", "LinuxBundleHash"},
}};

} // namespace

ScenarioShelf::ScenarioShelf(std::vector<fs::path> folders) : _folders(std::move(folders)) {}

Json ScenarioShelf::List() {
    const std::scoped_lock lock(_mutex);
    Refresh();
    Json records = Json::Array();
    for (const auto& [title, bundle] : _bundlesByTitle) {
        Json record = Json::Object(
            {{"Title", title}, {"Description", bundle->description}, {"Author", bundle->author}});
        for (const Platform& platform : Platforms)
            record.Set(platform.hashField, bundle->hash);
        records.Append(std::move(record));
    }
    return records;
}

std::shared_ptr<const OfferedBundle> ScenarioShelf::Find(std::string_view name) {
    const std::scoped_lock lock(_mutex);
    Refresh();
    // The exact title first; no title on the shelf is another's followed by an identifier.
    if (const auto found = _bundlesByTitle.find(name); found != _bundlesByTitle.end()) {
        // The caller shares ownership, so a later refresh that drops the bundle does not pull it
        // from under its user.
        return found->second;
    }
    // "BulgeiOS" loses "iOS" and finds "Bulge". The empty identifier, which ends any name, just
    // repeats the search above.
    for (const Platform& platform : Platforms) {
        if (!name.ends_with(platform.identifier)) continue;
        const auto found =
            _bundlesByTitle.find(name.substr(0, name.size() - platform.identifier.size()));
        if (found != _bundlesByTitle.end()) return found->second;
    }
    return nullptr;
}

std::vector<ScenarioShelf::FileStamp> ScenarioShelf::Survey() const {
    std::vector<FileStamp> stamps;
    std::error_code ignored;
    for (const fs::path& folder : _folders) {
        const auto earlierCount = std::ssize(stamps);
        // With an error code a missing folder yields no entries instead of throwing.
        for (const fs::directory_entry& entry : fs::directory_iterator(folder, ignored)) {
            if (entry.path().extension() != ".scenario") continue;
            stamps.push_back({entry, entry.last_write_time(ignored), entry.file_size(ignored)});
        }
        // Directory order is unspecified; sorting within the folder lets an unchanged set of files
        // compare equal to the last survey.
        std::ranges::sort(stamps.begin() + earlierCount, stamps.end(), {}, &FileStamp::file);
    }
    return stamps;
}

void ScenarioShelf::Refresh() {
    std::vector<FileStamp> stamps = Survey();
    // Refused files are stamped too, so their warnings are not repeated until something changes.
    if (stamps == _stamps) return;
    _stamps = std::move(stamps);
    _bundlesByTitle.clear();
    // The bundle offered first keeps its title, and a later one that clashes with it is left out.
    std::vector<const FileStamp*> offered;
    for (const FileStamp& stamp : _stamps)
        offered.push_back(&stamp);
    // Files of equal time keep the survey's order: by folder, then by path.
    std::ranges::stable_sort(offered, {}, [](const FileStamp* stamp) { return stamp->modified; });
    for (const FileStamp* stamp : offered)
        Add(stamp->file);
}

void ScenarioShelf::Add(const fs::path& file) {
    // A bad file costs its own place and no other's.
    try {
        const auto bundle = std::make_shared<const OfferedBundle>(OfferedBundle::Load(file));
        if (const std::string_view other = LookAlike(bundle->title); !other.empty()) {
            throw engine::Error("its title '{}' would be taken for '{}'", bundle->title, other);
        }
        if (!_bundlesByTitle.emplace(bundle->title, bundle).second) {
            throw engine::Error("another bundle has the title '{}'", bundle->title);
        }
    } catch (const engine::Error& error) {
        engine::Log::Warning("Not offering {}: {}", file.string(), error.what());
    }
}

// With "Bulge" on the shelf "BulgeiOS" is refused, and the other way round, since a request for
// "BulgeiOS" could mean either. The result points into a key of the map, so it is good until that
// entry goes.
std::string_view ScenarioShelf::LookAlike(std::string_view title) const {
    for (const Platform& platform : Platforms) {
        // An empty suffix would find the title itself and report a plain duplicate as a
        // look-alike.
        if (platform.identifier.empty()) continue;
        // This title asked for on that platform, or another's asked for on it, reads as the other.
        if (const auto found =
                _bundlesByTitle.find(fmt::format("{}{}", title, platform.identifier));
            found != _bundlesByTitle.end()) {
            return found->first;
        }
        if (!title.ends_with(platform.identifier)) continue;
        const auto found =
            _bundlesByTitle.find(title.substr(0, title.size() - platform.identifier.size()));
        if (found != _bundlesByTitle.end()) return found->first;
    }
    return {};
}

} // namespace server
