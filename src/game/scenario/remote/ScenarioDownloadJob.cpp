#include "game/scenario/remote/ScenarioDownloadJob.h"

#include "engine/bundle/BundleLimits.h"
#include "engine/core/Log.h"
#include "engine/core/Text.h"
#include "engine/scene/World.h"
#include "engine/services/Online.h"
#include "game/scenario/remote/RemoteScenarioManager.h"
#include "game/shell/utilities/Yielders.h"

#include <map>

namespace Zelkova {

using namespace engine;

namespace {

constexpr float PollSeconds = 0.25f;

struct Jobs : System {
    std::map<std::string, ScenarioDownloadJob> byTitle;
};

} // namespace

ScenarioDownloadJob& ScenarioDownloadJob::Get(const std::string& title,
                                              const std::string& remoteHash) {
    ScenarioDownloadJob& job = World::Get<Jobs>().byTitle[title];
    job._title = title;
    if (std::exchange(job._remoteHash, remoteHash) != remoteHash) job.Abort();
    return job;
}

void ScenarioDownloadJob::Download() {
    if (!IsDownloading()) _download = RemoteScenarioManager::Instance().StartRoutine(DownloadCor());
}

void ScenarioDownloadJob::Abort() {
    if (_request) _request->Abort();
}

void ScenarioDownloadJob::SetProgress(float progress) {
    _progress = progress;
    if (ProgressHandler) ProgressHandler(progress, false);
}

std::string ScenarioDownloadJob::Address() const {
    // The hash only keeps caches from answering with an older bundle.
    return fmt::format("{}/scenarios/{}{}?{}", Online::ServiceUrl(),
                       UrlHelper::EscapeUrlParameter(_title),
                       RemoteScenarioManager::GetPlatformIdentifier(),
                       UrlHelper::EscapeUrlParameter(Text::Replace(_remoteHash, "=", "")));
}

Routine ScenarioDownloadJob::DownloadCor() {
    SetProgress(0.0f);
    _failure.clear();
    const std::string address = Address();
    // A bundle that declares a larger size is refused before any of it comes.
    _request = Online::Http().Download(
        address, RemoteScenarioManager::GetScenarioBundleFilename(_title), MaxBundleBytes);
    while (!_request->IsDone()) {
        co_await Yielders::WaitSeconds(PollSeconds);
        SetProgress(_request->DownloadProgress());
    }

    if (_request->IsTooLarge()) {
        _failure = fmt::format("Over {} MB: too large to play.", MaxBundleBytes >> 20);
    }
    SetProgress(1.0f);
    if (ProgressHandler) ProgressHandler(1.0f, true);
    if (_request->IsNetworkError()) {
        Log::Error("Failed to download scenario bundle from {}: {}", address, _request->Error());
    } else if (_request->IsHttpError()) {
        Log::Error("Failed to download scenario bundle from {} with status code: {}", address,
                   _request->StatusCode());
    }
}

} // namespace Zelkova
