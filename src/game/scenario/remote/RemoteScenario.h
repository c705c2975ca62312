#pragma once

#include "engine/scene/reflection/Reflected.h"

#include <filesystem>
#include <memory>
#include <optional>

namespace Zelkova {

class ScenarioDownloadJob;
struct RemoteScenarioDTO;

/// A user-made scenario that the service offers, and the state of its bundle on this device.
class RemoteScenario : public engine::Reflected {
public:
    /// Deletes a bundle file that is out of date.
    explicit RemoteScenario(const RemoteScenarioDTO& record);

    const std::string& Title() const { return _title; }
    const std::string& Description() const { return _description; }
    const std::string& Author() const { return _author; }
    /// None on a platform that the service has no bundles for.
    const std::optional<std::string>& RemoteHash() const { return _remoteHash; }
    std::filesystem::path BundleFilename() const;

    /// The file is there and has the hash that the service gave.
    bool IsDownloaded() const;
    bool IsDownloading() const;
    /// 0..1.
    float DownloadProgress() const { return _downloadProgress; }
    /// Why the last download was refused, for the player; empty when it was not.
    const std::string& DownloadFailure() const;
    /// The last download came whole but not with the service's hash, and nothing of it was kept.
    bool WasDownloadDamaged() const { return _wasDownloadDamaged; }

    /// The download goes on across scene changes.
    void DownloadBundle();
    void DeleteBundle();
    /// Reads the file only when its time of change is a new one.
    void RefreshLocalHash();
    void SetDownloadProgress(float progress, bool isDone);

private:
    ScenarioDownloadJob& Job() const;
    void FollowJob();
    void DeleteIfObsolete();

    std::string _title;
    std::string _description;
    std::string _author;
    std::optional<std::string> _remoteHash;
    float _downloadProgress = 0.0f;
    bool _wasDownloadDamaged = false;
    /// Empty without a file.
    std::string _localHash;
    std::optional<std::filesystem::file_time_type> _localHashFileModifiedTime;
};

using RemoteScenarioPtr = std::shared_ptr<RemoteScenario>;

/// The Base64 of an MD5 digest.
namespace FileHasher {

std::string GetHash(std::string_view data);
std::string GetFileHash(const std::filesystem::path& filename);

} // namespace FileHasher

} // namespace Zelkova
