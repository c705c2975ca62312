/*
 * A toast is instantiated under the canvas, placed above those still counted as active, given its
 * text and brought in by a transition. A routine per toast then waits, takes it out and destroys
 * it. The count of active toasts links the two halves: ShowToast raises it after placing, and
 * ExpireToast lowers it at its end.
 */
#include "game/velagui/application/Toaster.h"

#include "engine/scene/Scenes.h"
#include "engine/scene/reflection/TypeBuilder.h"

namespace Zelkova {
namespace {

constexpr float ToastSeconds = 5.0f;
constexpr float BottomMargin = 30.0f;
constexpr float Gap = 4.0f;

} // namespace

void ToastViewModel::Describe(engine::TypeBuilder<ToastViewModel>& type) {
    type.Extends<ViewModel>().Property("Text", &ToastViewModel::Text, &ToastViewModel::SetText);
}

void ToastViewModel::SetText(const std::string& text) {
    _text = text;
    // The name has to stay the one that Describe gives the property.
    RaisePropertyChanged("Text", text);
}

void Toaster::ShowToast(const std::string& text) {
    if (!_toastCanvas) _toastCanvas = engine::FindInScenes<engine::Canvas>();
    if (!_toastCanvas) return;
    if (!_toastTemplate)
        _toastTemplate = engine::Assets::Load<engine::Template>("ui/Vela.Toast.json");

    engine::SceneObject& object = Instantiate(*_toastTemplate, &_toastCanvas->Object());
    Place(engine::Rectangle::Of(object));
    const engine::Ref toast = object.Find<ToastViewModel>();
    toast->SetText(text);
    toast->Transition();
    ++_numActiveToasts;
    StartRoutine(ExpireToast(toast));
}

void Toaster::Place(engine::Rectangle& toast) const {
    const engine::Rect rect = toast.LocalRect();
    // With two toasts active and a height of 50, the new one's lower edge goes 2 * (50 + 4) + 30 =
    // 138 above the canvas bottom.
    const float bottom =
        static_cast<float>(_numActiveToasts) * (rect.Height() + Gap) + BottomMargin;
    // Measured in the canvas's own space, which holds for a scaled canvas too.
    const float canvasBottom = _toastCanvas->GetRectangle().LocalRect().min.y;
    toast.Settle();
    // Subtracting rect.min.y puts the lower edge, not the pivot, at that height: a centred pivot
    // in a toast 50 high adds 25.
    toast.Object().SetLocalPosition({0.0f, canvasBottom + bottom - rect.min.y, 0.0f});
    toast.SetAnchoredPosition({0.0f, toast.AnchoredPosition().y});
}

engine::Routine Toaster::ExpireToast(engine::Ref<ToastViewModel> toast) {
    const int sceneIndex = engine::Scenes::Active().Index();
    co_await engine::Seconds(ToastSeconds);
    // If another scene has become active during the wait, the toast is left alone and only the
    // count drops.
    if (toast && engine::Scenes::Active().Index() == sceneIndex) {
        toast->TransitionOut();
        co_await engine::While([&] { return toast && toast->IsTransitioning(); });
        if (toast) Destroy(toast->Object());
    }
    --_numActiveToasts;
}

} // namespace Zelkova
