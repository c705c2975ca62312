#include "game/velagui/segues/Segue.h"

#include "engine/scene/reflection/TypeBuilder.h"
#include "engine/ui/UiSystem.h"
#include "game/velagui/ViewModelVisibilityGroup.h"
#include "game/velagui/segues/MeshAnimations.h"
#include "game/velagui/segues/RectangleAnimations.h"

namespace Zelkova {

using engine::Rectangle;
using engine::SceneObject;

namespace {

constexpr float DefaultSegueTime = 1.0f;

} // namespace

void SegueEnd::RecordPose() {
    if (!viewModel) return;
    Rectangle& rectangle = Rectangle::Of(viewModel->Object());
    pivot = rectangle.Pivot();
    position = rectangle.AnchoredPosition();
    rotation = viewModel->Object().LocalRotation();
}

void SegueEnd::RestorePose() const {
    if (!viewModel) return;
    Rectangle& rectangle = Rectangle::Of(viewModel->Object());
    rectangle.SetPivot(pivot);
    rectangle.SetAnchoredPosition(position);
    viewModel->Object().SetLocalRotation(rotation);
}

void SegueEnds::Conclude() const {
    from.RestorePose();
    to.RestorePose();
    if (ViewModel* const leaving = from.viewModel) {
        if (leaving->StaysActiveWhenOut()) {
            leaving->SetVisible(false);
        } else {
            leaving->Object().SetActive(false);
            ViewModelVisibilityGroup::Report(*leaving, false);
        }
        leaving->HandleSegueComplete();
    }
    if (ViewModel* const coming = to.viewModel) {
        coming->HandleSegueComplete();
        coming->RaiseTrigger("SegueInEnd");
    }
}

void Segue::Describe(engine::TypeBuilder<Segue>& type) {
    type.Setting("segueTime", &Segue::_segueTime)
        .Setting("extraInAnimations", &Segue::_extraInAnimations)
        .Setting("extraOutAnimations", &Segue::_extraOutAnimations)
        .Setting("applySortingOrders", &Segue::_applySortingOrders);
}

void Segue::Prepare(ViewModel* from, ViewModel* to, bool reverseEdge) {
    _ends = {{from}, {to}};
    _reverseEdge = reverseEdge;
    _isRunning = true;
}

void Segue::Begin() {
    if (!_origSegueTime) _origSegueTime = _segueTime > 0.0f ? _segueTime : DefaultSegueTime;
    _segueTime = *_origSegueTime;

    for (const auto& [end, trigger] :
         {std::pair(From(), "SegueOutBegin"), {To(), "SegueInBegin"}}) {
        if (!end) continue;
        end->HandleSegueBegin();
        end->RaiseTrigger(trigger);
    }
    engine::UiSystem::Get().UpdateLayouts();
    _ends.from.RecordPose();
    _ends.to.RecordPose();
    PlaceOver(To(), From());

    AddAnimations(From(), AnimationDirection::Out);
    AddAnimations(To(), AnimationDirection::In);
}

engine::Routine Segue::Run() {
    const engine::Ref self(this);
    for (VelaAnimation* animation : RunningAnimations()) {
        animation->Start(_segueTime, _reverseEdge);
    }
    if (!HaveAllFinished()) co_await engine::NextFrame();
    if (!self) co_return;

    if (To() && To()->StaysActiveWhenOut()) To()->SetVisible(true);
    ActivateEnds();
    if (_applySortingOrders) SetSortOrder(From(), To());
    co_await engine::Until([&] { return !self || HaveAllFinished(); });
    if (self) End();
}

void Segue::End() {
    ResetAnimations();
    _ends.Conclude();
    // Only now, or a request made by one of the hooks would start on top of this run.
    _isRunning = false;
    if (_isTemporary) Destroy(*this);
}

void Segue::ResetAnimations() {
    for (VelaAnimation* animation : RunningAnimations()) {
        Destroy(*animation);
    }
    _animations.clear();
}

bool Segue::HaveAllFinished() const {
    return std::ranges::all_of(_animations, [](const VelaAnimation* animation) {
        return !animation || animation->IsFinished();
    });
}

void Segue::ActivateEnds() const {
    if (From()) From()->Object().SetActive(true);
    if (To()) To()->Object().SetActive(true);
}

void Segue::PlaceOver(const ViewModel* upper, const ViewModel* lower) {
    if (!upper || !lower || upper->Object().Parent() != lower->Object().Parent()) return;
    // Leaving an earlier place moves the other one down by itself.
    const int index = lower->Object().SiblingIndex();
    upper->Object().SetSiblingIndex(upper->Object().SiblingIndex() <= index ? index : index + 1);
}

void Segue::SetSortOrder(const ViewModel* from, const ViewModel* to) {
    if (!from || !to) return;
    SceneObject* lower = &from->Object();
    SceneObject* upper = &to->Object();
    if (lower->Parent() != upper->Parent()) {
        lower = lower->Parent();
        upper = upper->Parent();
        if (!lower || !upper || lower->Parent() != upper->Parent()) return;
    }
    if (upper->SiblingIndex() < lower->SiblingIndex())
        upper->SetSiblingIndex(lower->SiblingIndex());
}

void Segue::AddAnimations(ViewModel* viewModel, AnimationDirection direction) {
    if (!viewModel) return;
    const auto enlist = [&](VelaAnimation& animation) {
        animation.SetUp(Rectangle::Of(viewModel->Object()), direction);
        _animations.emplace_back(&animation);
    };
    if (VelaAnimation* const own = AddOwnAnimation(direction)) enlist(*own);
    const bool isIn = direction == AnimationDirection::In;
    for (const Animations extra : isIn ? _extraInAnimations : _extraOutAnimations) {
        enlist(AddExtraAnimation(extra));
    }
}

VelaAnimation& Segue::AddExtraAnimation(Animations kind) {
    switch (kind) {
    case Animations::Fold: return Object().Add<FoldAnimation>();
    case Animations::Flip: return Object().Add<FlipAnimation>();
    case Animations::Bounce: return Object().Add<BounceAnimation>();
    case Animations::Fade: return Object().Add<FadeAnimation>();
    case Animations::Pop: return Object().Add<PopAnimation>();
    case Animations::Screech: return Object().Add<ScreechAnimation>();
    case Animations::Swing: return Object().Add<SwingAnimation>();
    case Animations::Shake: return Object().Add<ShakeAnimation>();
    case Animations::Stretch: return Object().Add<StretchAnimation>();
    case Animations::Wipe: return Object().Add<WipeAnimation>();
    case Animations::Slide: return Object().Add<SlideAnimation>();
    case Animations::Animator: return Object().Add<AnimatorAnimation>();
    case Animations::LayoutHeight: return Object().Add<LayoutHeightAnimation>();
    }
    throw std::logic_error("Unrecognized animation type: " +
                           std::to_string(static_cast<int>(kind)));
}

} // namespace Zelkova
