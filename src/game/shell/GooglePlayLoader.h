#pragma once

#include "engine/scene/Component.h"

#include <optional>

namespace Zelkova {

class ViewModel;

/// At the start and on every resume, checks that the app store's expansion file is there. While it
/// is not, it hides part of the scene and shows the download screen.
class GooglePlayLoader : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<GooglePlayLoader>& type);

    void UpdateObbStatus();
    void SetDownloadNeeded(bool isNeeded);

private:
    void OnFirstFrame() override { UpdateObbStatus(); }
    void OnPauseChanged(bool isPaused) override;
    void AskForDownload();
    void RestoreScene();

    engine::Ref<ViewModel> _notifyDownloadView;
    std::vector<engine::Ref<engine::SceneObject>> _disableWhenDownloadRequired;
    /// The own flag of each of those, as it was when it was first hidden.
    std::vector<std::optional<bool>> _wasActive;
};

} // namespace Zelkova
