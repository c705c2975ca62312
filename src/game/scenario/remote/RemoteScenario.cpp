#include "game/scenario/remote/RemoteScenario.h"

#include "engine/core/Crypto.h"
#include "engine/core/Error.h"
#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "engine/device/Platform.h"
#include "game/scenario/remote/RemoteScenarioManager.h"
#include "game/scenario/remote/ScenarioDownloadJob.h"

namespace Zelkova {

using namespace engine;

namespace {

std::optional<std::string> HashForThisBuild(const RemoteScenarioDTO& record) {
    switch (Platform::Current().bundleSystem) {
    case OperatingSystem::Android: return record.AndroidBundleHash;
    case OperatingSystem::IPhone: return record.iOSBundleHash;
    case OperatingSystem::WebGl: return record.WebGLBundleHash;
    case OperatingSystem::Windows: return record.WindowsBundleHash;
    case OperatingSystem::MacOs: return record.MacBundleHash;
    case OperatingSystem::Linux: break;
    }
    Log::Error("Platform not supported for remote scenario");
    return std::nullopt;
}

} // namespace

std::string FileHasher::GetHash(std::string_view data) {
    return Crypto::Base64(Crypto::Md5(data));
}

std::string FileHasher::GetFileHash(const std::filesystem::path& filename) {
    return GetHash(Files::Read(filename));
}

RemoteScenario::RemoteScenario(const RemoteScenarioDTO& record)
    : _title(record.Title), _description(record.Description), _author(record.Author),
      _remoteHash(HashForThisBuild(record)) {
    if (!IsDownloading()) DeleteIfObsolete();
    FollowJob();
    _downloadProgress = Job().Progress();
}

std::filesystem::path RemoteScenario::BundleFilename() const {
    return RemoteScenarioManager::GetScenarioBundleFilename(_title);
}

bool RemoteScenario::IsDownloaded() const {
    return !_localHash.empty() && _localHash == _remoteHash && Files::Exists(BundleFilename());
}

const std::string& RemoteScenario::DownloadFailure() const {
    return Job().Failure();
}

bool RemoteScenario::IsDownloading() const {
    return Job().IsDownloading();
}

ScenarioDownloadJob& RemoteScenario::Job() const {
    return ScenarioDownloadJob::Get(_title, _remoteHash.value_or(""));
}

void RemoteScenario::FollowJob() {
    Job().ProgressHandler = TiedTo(
        this, [this](float progress, bool isDone) { SetDownloadProgress(progress, isDone); });
}

void RemoteScenario::DownloadBundle() {
    if (!_remoteHash) return;
    _wasDownloadDamaged = false;
    FollowJob();
    Job().Download();
}

void RemoteScenario::DeleteIfObsolete() {
    if (!Files::Exists(BundleFilename())) return;
    RefreshLocalHash();
    if (IsDownloaded()) {
        Log::Info("Scenario bundle {} is up to date.", BundleFilename().string());
    } else {
        Log::Info("Scenario bundle {} is obsolete.", BundleFilename().string());
        DeleteBundle();
    }
}

void RemoteScenario::DeleteBundle() {
    std::error_code error;
    std::filesystem::remove(BundleFilename(), error);
    if (error) Log::Error("Cannot delete {}: {}", BundleFilename().string(), error.message());
    RefreshLocalHash();
}

void RemoteScenario::RefreshLocalHash() {
    std::error_code isMissing;
    const auto modified = std::filesystem::last_write_time(BundleFilename(), isMissing);
    if (!isMissing && modified == _localHashFileModifiedTime) return;

    _localHash.clear();
    _localHashFileModifiedTime.reset();
    if (isMissing) return;
    try {
        _localHash = FileHasher::GetFileHash(BundleFilename());
        _localHashFileModifiedTime = modified;
    } catch (const Error& error) {
        Log::Error("{}", error.what());
    }
}

void RemoteScenario::SetDownloadProgress(float progress, bool isDone) {
    _downloadProgress = progress;
    if (!isDone) return;
    RefreshLocalHash();
    if (!_localHash.empty() && !IsDownloaded()) {
        // Kept, it would be taken for a download until the list is next built.
        Log::Error("Scenario bundle {} does not match its hash. It was deleted.",
                   BundleFilename().string());
        _wasDownloadDamaged = true;
        DeleteBundle();
    }
}

} // namespace Zelkova
