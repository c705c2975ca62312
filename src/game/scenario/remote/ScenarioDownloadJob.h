#pragma once

#include "engine/scene/Routine.h"

#include <functional>
#include <memory>
#include <string>

namespace engine {
class HttpRequest;
}

namespace Zelkova {

/// Fetches the bundle of one title into its file. A job lasts for the whole run.
class ScenarioDownloadJob {
public:
    /// The job of that title. One that was after another hash is aborted and takes this one.
    static ScenarioDownloadJob& Get(const std::string& title, const std::string& remoteHash);

    /// Does nothing while a download runs.
    void Download();
    void Abort();
    bool IsDownloading() const { return _download.IsRunning(); }

    /// 0..1.
    float Progress() const { return _progress; }
    /// Why the last download was refused, for the player; empty when it was not.
    const std::string& Failure() const { return _failure; }
    void SetProgress(float progress);

    /// A download ends with `isDone`, whether or not it has succeeded.
    std::function<void(float progress, bool isDone)> ProgressHandler;

private:
    engine::Routine DownloadCor();
    std::string Address() const;

    std::string _title;
    std::string _remoteHash;
    std::shared_ptr<engine::HttpRequest> _request;
    engine::RoutineHandle _download;
    float _progress = 0.0f;
    std::string _failure;
};

} // namespace Zelkova
