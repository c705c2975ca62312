#pragma once

// The screens for user-made scenarios. They only show and call `RemoteScenario`.

#include "game/scenario/remote/RemoteScenario.h"
#include "game/screens/menu/MenuScreen.h"
#include "game/velagui/bindings/SparseCollectionBinding.h"

namespace Zelkova {

/// A row of the list.
class RemoteScenarioChoiceViewModel : public ViewModel {
public:
    static void Describe(engine::TypeBuilder<RemoteScenarioChoiceViewModel>& type);

    void SetData(const engine::Value& data) override;
    const RemoteScenarioPtr& GetScenario() const { return _scenario; }
    void SetScenario(const RemoteScenarioPtr& scenario);

    std::optional<std::string> Title() const;
    /// With the author's line, as rich text.
    std::optional<std::string> Description() const;
    bool IsDownloaded() const { return _scenario && _scenario->IsDownloaded(); }
    void Open();

private:
    RemoteScenarioPtr _scenario;
};

/// One popup serves every scenario. A download goes on while it is closed.
class RemoteScenarioPopupViewModel : public RemoteScenarioChoiceViewModel {
public:
    static void Describe(engine::TypeBuilder<RemoteScenarioPopupViewModel>& type);

    void SetShownFrom(ViewModel* opener) { _shownFrom = opener; }
    bool CanDownload() const { return GetScenario() && !IsDownloaded() && !IsDownloading(); }
    bool IsDownloading() const { return GetScenario() && GetScenario()->IsDownloading(); }
    float DownloadProgress() const {
        return GetScenario() ? GetScenario()->DownloadProgress() : 0.0f;
    }
    std::string DownloadFailure() const {
        return GetScenario() ? GetScenario()->DownloadFailure() : "";
    }
    bool WasDownloadDamaged() const {
        return GetScenario() && !IsDownloading() && GetScenario()->WasDownloadDamaged();
    }

    void Download();
    void Delete();
    void Play();
    void Dismiss() { TransitionTo(_shownFrom, true); }

private:
    void OnActivated() override;
    engine::Routine WatchDownload();
    /// The gauge is a slider, which sends back what it was given.
    void IgnoreProgress(float) {}

    engine::Ref<ViewModel> _shownFrom;
};

/// The list. It is authored active, so that it hears of new lists while hidden. A long list is
/// shown a window of rows at a time, which it fills one scenario at a time.
class CustomScenarioViewModel : public MenuScreen, public ISparseCollectionViewModel {
public:
    static void Describe(engine::TypeBuilder<CustomScenarioViewModel>& type);

    std::vector<RemoteScenarioPtr> Scenarios() const;
    void OpenRemoteScenario(const RemoteScenarioPtr& scenario);

    int Count() const override;
    void LoadItem(int index, std::function<void(const engine::Value&)> handler) override;

private:
    void OnFirstFrame() override;

    engine::Ref<RemoteScenarioPopupViewModel> _remoteScenarioPopupViewModel;
};

} // namespace Zelkova
