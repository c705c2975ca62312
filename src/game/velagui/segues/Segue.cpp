/*
 * Runs the change from one view model to another. Prepare stores the two ends and marks the segue
 * as running; Begin calls the hooks, records the poses and makes the animations; Run starts these,
 * activates both view models and waits; End removes the animations and concludes the ends.
 * Animations are built anew for each run from the registered classes plus the extras, and live as
 * components on the segue's own object. Weak references are tested after each wait, because the
 * segue, a view model or an animation may be gone by then.
 */
#include "game/velagui/segues/Segue.h"

#include "engine/core/Log.h"
#include "engine/scene/reflection/TypeBuilder.h"
#include "engine/ui/UiSystem.h"
#include "game/velagui/ViewModelVisibilityGroup.h"
#include "game/velagui/segues/MeshAnimations.h"
#include "game/velagui/segues/RectangleAnimations.h"

namespace Zelkova {

using engine::Rectangle;
using engine::SceneObject;
namespace Log = engine::Log;

namespace {

constexpr float DefaultSegueTime = 1.0f;

/// The class that an extra animation names; none for a number outside the list.
const engine::TypeInfo* AnimationType(Animations kind) {
    using engine::TypeOf;
    switch (kind) {
    case Animations::Fold: return &TypeOf<FoldAnimation>();
    case Animations::Flip: return &TypeOf<FlipAnimation>();
    case Animations::Bounce: return &TypeOf<BounceAnimation>();
    case Animations::Fade: return &TypeOf<FadeAnimation>();
    case Animations::Pop: return &TypeOf<PopAnimation>();
    case Animations::Screech: return &TypeOf<ScreechAnimation>();
    case Animations::Swing: return &TypeOf<SwingAnimation>();
    case Animations::Shake: return &TypeOf<ShakeAnimation>();
    case Animations::Stretch: return &TypeOf<StretchAnimation>();
    case Animations::Wipe: return &TypeOf<WipeAnimation>();
    case Animations::Slide: return &TypeOf<SlideAnimation>();
    case Animations::Animator: return &TypeOf<AnimatorAnimation>();
    case Animations::LayoutHeight: return &TypeOf<LayoutHeightAnimation>();
    }
    return nullptr;
}

} // namespace

// Holds pivot, position and rotation but not scale, so an animation that changes the scale has to
// put it back itself.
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

// Uses nothing but the two ends, which is why it works without the segue. The poses go back before
// any hook runs, so the hooks see both view models in their resting place. The leaving side is
// hidden and told first, and the coming one after it.
void SegueEnds::Conclude() const {
    const ViewModel::SegueHookScope hooks(from.viewModel, to.viewModel);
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
    // Read from the reference only now, after the leaving side's hook has run.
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

// Replaces the poses of the last run along with the view models. From here until End the segue
// counts as running, so this has to come before Begin.
void Segue::Prepare(ViewModel* from, ViewModel* to, bool reverseEdge) {
    _ends = {{from}, {to}};
    _reverseEdge = reverseEdge;
    _isRunning = true;
}

void Segue::Begin() {
    // A first setting of 0 becomes 1 second. If the first run had 0.4, a later SetSegueTime(2) is
    // undone here and the run takes 0.4 again.
    if (!_origSegueTime) _origSegueTime = _segueTime > 0.0f ? _segueTime : DefaultSegueTime;
    _segueTime = *_origSegueTime;

    {
        const ViewModel::SegueHookScope hooks(From(), To());
        for (const auto& [end, trigger] :
             {std::pair(From(), "SegueOutBegin"), {To(), "SegueInBegin"}}) {
            if (!end) continue;
            end->HandleSegueBegin();
            end->RaiseTrigger(trigger);
        }
    }
    // The hooks may have changed the content, so layouts are settled before the poses are
    // recorded. The poses in turn have to be recorded before an animation moves anything, or
    // Conclude would restore a displaced one.
    engine::UiSystem::Get().UpdateLayouts();
    _ends.from.RecordPose();
    _ends.to.RecordPose();
    PlaceOver(To(), From());

    AddAnimations(From(), AnimationDirection::Out);
    AddAnimations(To(), AnimationDirection::In);
}

engine::Routine Segue::Run() {
    // Turns null when the segue is destroyed. No member may be touched after a wait until this has
    // been tested.
    const engine::Ref self(this);
    for (VelaAnimation* animation : RunningAnimations()) {
        animation->Start(_segueTime, _reverseEdge);
    }
    // With no animations at all this does not wait, and the change happens within one frame.
    if (!HaveAllFinished()) co_await engine::NextFrame();
    if (!self) co_return;

    // Undoes the SetVisible(false) with which Conclude hid a view model that stays active.
    if (To() && To()->StaysActiveWhenOut()) To()->SetVisible(true);
    ActivateEnds();
    if (_applySortingOrders) SetSortOrder(From(), To());
    co_await AllFinished();
    if (self) End();
}

engine::Routine Segue::AllFinished() {
    // Waking each frame, rather than on a condition, keeps this run behind the animations that it
    // started, which began to wait first: it sees the last of them finish in the frame they do.
    const engine::Ref self(this);
    while (self && !HaveAllFinished()) {
        co_await engine::NextFrame();
    }
}

// The animations are dropped first, so a hook called by Conclude finds none of them running.
// Destroying a temporary segue comes last, as the steps before it still use its members.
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

std::vector<VelaAnimation*> Segue::SideAnimations(bool isIn) const {
    std::vector<VelaAnimation*> side = RunningAnimations();
    std::erase_if(side, [&](const VelaAnimation* animation) { return animation->IsIn() != isIn; });
    return side;
}

// An animation that was destroyed counts as finished, or the run would wait for it forever. An
// empty list is finished too.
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
    // With `upper` at 1 and `lower` at 3, taking `upper` out moves `lower` to 2, so 3 is right
    // above it. With `upper` at 5, `lower` stays at 3 and the place is 4.
    upper->Object().SetSiblingIndex(upper->Object().SiblingIndex() <= index ? index : index + 1);
}

void Segue::SetSortOrder(const ViewModel* from, const ViewModel* to) {
    if (!from || !to) return;
    SceneObject* lower = &from->Object();
    SceneObject* upper = &to->Object();
    // View models in separate containers are ordered by those containers, provided that they are
    // siblings. Nothing is looked at beyond this one level.
    if (lower->Parent() != upper->Parent()) {
        lower = lower->Parent();
        upper = upper->Parent();
        if (!lower || !upper || lower->Parent() != upper->Parent()) return;
    }
    // Unlike PlaceOver, this leaves an `upper` that is already above where it is, even if others
    // lie between.
    if (upper->SiblingIndex() < lower->SiblingIndex())
        upper->SetSiblingIndex(lower->SiblingIndex());
}

void Segue::RegisterFromAnimationType(const engine::TypeInfo& type) {
    RegisterAnimationType(_fromAnimationTypes, type);
}

void Segue::RegisterToAnimationType(const engine::TypeInfo& type) {
    RegisterAnimationType(_toAnimationTypes, type);
}

void Segue::RegisterAnimationType(std::vector<const engine::TypeInfo*>& types,
                                  const engine::TypeInfo& type) {
    ResetAnimations();
    // Compared by address. Skipping a known class lets a kind register on every run without
    // doubling its animations.
    if (std::ranges::find(types, &type) == types.end()) types.push_back(&type);
}

void Segue::AddAnimations(ViewModel* viewModel, AnimationDirection direction) {
    if (!viewModel) return;
    const bool isIn = direction == AnimationDirection::In;
    // A copy, so that the extras added below do not pile up in the registered list from run to
    // run. Extras are not checked for duplicates: one that repeats a registered class gives a
    // second animation.
    std::vector<const engine::TypeInfo*> types = isIn ? _toAnimationTypes : _fromAnimationTypes;
    for (const Animations extra : isIn ? _extraInAnimations : _extraOutAnimations) {
        if (const engine::TypeInfo* const type = AnimationType(extra)) {
            types.push_back(type);
        } else {
            Log::Error("Unrecognized animation type: {}", static_cast<int>(extra));
        }
    }
    for (const engine::TypeInfo* const type : types) {
        VelaAnimation* const animation = AddAnimation(*type);
        if (!animation) continue;
        // The animation sits on the segue's object but works on the view model's rectangle, so it
        // has to be told its target here.
        animation->SetUp(Rectangle::Of(viewModel->Object()), direction);
        _animations.emplace_back(animation);
    }
}

VelaAnimation* Segue::AddAnimation(const engine::TypeInfo& type) {
    std::unique_ptr<engine::Reflected> made = type.create ? type.create() : nullptr;
    // Also catches a class without a `create` function, as the cast of a null pointer is null. An
    // object of the wrong class is freed by `made` on return.
    if (!dynamic_cast<VelaAnimation*>(made.get())) {
        Log::Error("Failed to create animation of type [{}] - this probably isn't a valid Type to "
                   "use as an animation!",
                   type.name);
        return nullptr;
    }
    // The object now owns the animation; the caller gets a plain pointer and keeps only a
    // reference.
    auto animation = std::unique_ptr<VelaAnimation>(static_cast<VelaAnimation*>(made.release()));
    return &static_cast<VelaAnimation&>(Object().Add(std::move(animation)));
}

} // namespace Zelkova
