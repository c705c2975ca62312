#pragma once

#include <optional>
#include <string>

namespace engine {

enum class OperatingSystem { Linux, Windows, MacOs, Android, IPhone, WebGl };

/// The app store's downloader of the expansion file. This base class is a device without a store.
class ExpansionFiles {
public:
    virtual ~ExpansionFiles() = default;

    /// None while external storage is unavailable.
    virtual std::optional<std::string> Folder() const { return std::nullopt; }
    /// None while the main expansion file is missing from the folder.
    virtual std::optional<std::string> MainFile(const std::string& /*folder*/) const {
        return std::nullopt;
    }
    /// Starts the download; the store shows its progress.
    virtual void Fetch() {}
};

/// What the program runs on. A test changes the answers and puts `{}` back afterwards.
struct Platform {
    static Platform& Current();

    bool IsAndroid() const { return system == OperatingSystem::Android; }
    ExpansionFiles& Expansion() const;

    OperatingSystem system = OperatingSystem::Linux;
    /// Whose content bundles this build reads. Ours are the same everywhere and go by this name.
    OperatingSystem bundleSystem = OperatingSystem::Android;
    /// Not owned; none on a device without a store.
    ExpansionFiles* expansionFiles = nullptr;
    bool doesBackKeyLeaveApplication = false;
};

} // namespace engine
