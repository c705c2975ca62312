/*
 * Checks whether the expansion file is present and puts the scene in the matching state. The check
 * runs on the first frame and on resume, and ends in SetDownloadNeeded, which either hides the
 * listed objects and opens the download view or undoes both. _wasActive runs parallel to
 * _disableWhenDownloadRequired, so one index serves both.
 */
#include "game/shell/GooglePlayLoader.h"

#include "engine/core/Log.h"
#include "engine/core/Text.h"
#include "engine/device/Platform.h"
#include "engine/scene/reflection/TypeBuilder.h"
#include "game/shell/Messages.h"
#include "game/velagui/ViewModel.h"

namespace Zelkova {

using namespace engine;

void GooglePlayLoader::Describe(TypeBuilder<GooglePlayLoader>& type) {
    type.Setting("_notifyDownloadView", &GooglePlayLoader::_notifyDownloadView)
        .Setting("_disableWhenDownloadRequired", &GooglePlayLoader::_disableWhenDownloadRequired);
}

void GooglePlayLoader::UpdateObbStatus() {
    const Platform& platform = Platform::Current();
    if (!platform.IsAndroid()) return SetDownloadNeeded(false);

    const std::optional<std::string> folder = platform.Expansion().Folder();
    // Without a folder nothing can be told about the file, so the scene stays as the last check
    // left it.
    if (!folder) return Log::Warning("Google Play Loader: External storage is not available");

    const bool isMissing = !platform.Expansion().MainFile(*folder);
    Log::Info("Obb missing = {}", Text::FromBool(isMissing));
    SetDownloadNeeded(isMissing);
}

void GooglePlayLoader::SetDownloadNeeded(bool isNeeded) {
    Log::Info("Download needed set to {}", Text::FromBool(isNeeded));
    // New slots start without a value. On later calls the size is unchanged and the recorded flags
    // survive.
    _wasActive.resize(_disableWhenDownloadRequired.size());
    if (isNeeded) {
        AskForDownload();
    } else {
        RestoreScene();
    }
}

void GooglePlayLoader::OnPauseChanged(bool isPaused) {
    if (!isPaused) UpdateObbStatus();
}

void GooglePlayLoader::AskForDownload() {
    Messages::Raise(ObbDownloadingMessage{.IsDownloading = false});
    for (std::size_t index = 0; index < _wasActive.size(); ++index) {
        SceneObject* const object = _disableWhenDownloadRequired[index];
        if (!object) continue;
        // Recorded only once: a second check with the file still missing would otherwise store the
        // false set just below, and the object would stay hidden for good.
        if (!_wasActive[index]) _wasActive[index] = object->IsActiveSelf();
        object->SetActive(false);
    }
    if (_notifyDownloadView) _notifyDownloadView->Transition();
}

void GooglePlayLoader::RestoreScene() {
    for (std::size_t index = 0; index < _wasActive.size(); ++index) {
        SceneObject* const object = _disableWhenDownloadRequired[index];
        // A slot without a value belongs to an object that was never hidden, so that one is left
        // alone.
        if (object && _wasActive[index]) object->SetActive(*_wasActive[index]);
    }
    if (_notifyDownloadView && _notifyDownloadView->Object().IsActiveSelf()) {
        _notifyDownloadView->TransitionOut();
    }
}

} // namespace Zelkova
