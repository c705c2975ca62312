#pragma once

#include "engine/ui/Canvas.h"
#include "game/velagui/ViewModel.h"
#include "game/velagui/application/VelaServices.h"

namespace Zelkova {

/// The view of one notice.
class ToastViewModel : public ViewModel {
public:
    static void Describe(engine::TypeBuilder<ToastViewModel>& type);

    const std::string& Text() const { return _text; }
    void SetText(const std::string& text);

private:
    std::string _text;
};

/// Stacks notices up from the bottom of a screen canvas, each for a few seconds.
class Toaster : public engine::Component, public IToaster {
public:
    void ShowToast(const std::string& text) override;

    /// Unless set, the first active canvas at the time of a toast.
    engine::Canvas* ToastCanvas() const { return _toastCanvas; }
    void SetToastCanvas(engine::Canvas* canvas) { _toastCanvas = canvas; }

private:
    void Place(engine::Rectangle& toast) const;
    engine::Routine ExpireToast(engine::Ref<ToastViewModel> toast);

    engine::TemplatePtr _toastTemplate;
    engine::Ref<engine::Canvas> _toastCanvas;
    int _numActiveToasts = 0;
};

} // namespace Zelkova
