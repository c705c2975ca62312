#pragma once

#include "game/velagui/application/VelaServices.h"

namespace Zelkova {

/// Keeps each managed view model as active as it wants to be: every late frame, and at once when
/// one of its states changes.
class Activator : public engine::Component, public IActivator {
public:
    void RegisterViewModel(ViewModel& viewModel) override;
    void UnregisterViewModel(ViewModel& viewModel) override;

private:
    void OnLateFrame() override;
    /// The view model's states have changed already.
    void HandleViewModelStateChange(ViewModel* viewModel, const std::string& stateName,
                                    bool isActive);
    static void UpdateActivation(ViewModel& viewModel);

    std::vector<engine::Ref<ViewModel>> _viewModels;
};

} // namespace Zelkova
