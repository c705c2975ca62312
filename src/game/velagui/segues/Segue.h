#pragma once

#include "game/velagui/VelaApplication.h"
#include "game/velagui/ViewModel.h"
#include "game/velagui/segues/VelaAnimation.h"

namespace Zelkova {

/// The animations that content can add to either side of any segue.
enum class Animations {
    // clang-format off
    Fold, Flip, Bounce, Fade, Pop, Screech, Swing, Shake, Stretch, Wipe, Slide, Animator, LayoutHeight
    // clang-format on
};
constexpr auto EnumNames(Animations) {
    return std::array{"Fold",  "Flip",    "Bounce", "Fade",  "Pop",      "Screech",     "Swing",
                      "Shake", "Stretch", "Wipe",   "Slide", "Animator", "LayoutHeight"};
}

/// One side of a run: its view model, if any, and the pose that it returns to.
struct SegueEnd {
    void RecordPose();
    void RestorePose() const;

    engine::Ref<ViewModel> viewModel;
    engine::Vec2 pivot{};
    engine::Vec2 position{};
    engine::Quat rotation = engine::NoRotation;
};

/// Both sides of a run. They can be concluded even when the segue is gone.
struct SegueEnds {
    /// Puts both back in place, hides the one that left and frees them for the next segue.
    void Conclude() const;

    SegueEnd from;
    SegueEnd to;
};

/// The animated change from one view model to another; either may be missing. It holds one run at
/// a time, which the `SegueManager` starts.
class Segue : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<Segue>& type);

    /// A segue on the application object that destroys itself after one run.
    template <class Kind>
    static Kind& GetSegue(ViewModel* from, ViewModel* to) {
        Kind& kind = VelaApplication::Instance().Object().Add<Kind>();
        Segue& segue = kind;
        segue._isTemporary = true;
        segue._ends = {{from}, {to}};
        return kind;
    }

    template <class Kind>
    static Kind& GetSegue(ViewModel* to) {
        return GetSegue<Kind>(nullptr, to);
    }

    template <class Kind>
    static Kind& GetSegue(engine::SceneObject& target) {
        return GetSegue<Kind>(ViewModel::EnsureViewController(&target));
    }

    void Prepare(ViewModel* from, ViewModel* to, bool reverseEdge);
    virtual void Begin();
    /// Ends early, without `End`, when the segue is destroyed.
    virtual engine::Routine Run();

    bool IsRunning() const { return _isRunning; }
    const SegueEnds& Ends() const { return _ends; }
    ViewModel* From() const { return _ends.from.viewModel; }
    ViewModel* To() const { return _ends.to.viewModel; }
    bool ReverseEdge() const { return _reverseEdge; }
    /// The animations of the current run for the side that leaves, and for the side that comes.
    std::vector<VelaAnimation*> FromAnimations() const { return SideAnimations(false); }
    std::vector<VelaAnimation*> ToAnimations() const { return SideAnimations(true); }
    /// The first run fixes the time for all later ones.
    float SegueTime() const { return _segueTime; }
    void SetSegueTime(float seconds) { _segueTime = seconds; }

protected:
    virtual void End();
    /// The classes of animation that each run makes for the leaving and the coming side, before
    /// the extras. A kind registers its own before `Begin`; each call discards any made so far.
    void RegisterFromAnimationType(const engine::TypeInfo& type);
    void RegisterToAnimationType(const engine::TypeInfo& type);

    /// Those of the current run, the outward ones first.
    template <class Animation = VelaAnimation>
    std::vector<Animation*> RunningAnimations() const {
        std::vector<Animation*> matches;
        for (VelaAnimation* animation : _animations) {
            if (auto* const match = dynamic_cast<Animation*>(animation)) matches.push_back(match);
        }
        return matches;
    }
    bool HaveAllFinished() const;
    /// Ends in the frame in which the last of the animations finishes, or with the segue.
    engine::Routine AllFinished();
    void ActivateEnds() const;
    /// Draws `upper` right over `lower`, if the two are siblings.
    static void PlaceOver(const ViewModel* upper, const ViewModel* lower);

private:
    void OnDestroyed() override { ResetAnimations(); }
    std::vector<VelaAnimation*> SideAnimations(bool isIn) const;
    void ResetAnimations();
    static void SetSortOrder(const ViewModel* from, const ViewModel* to);
    void RegisterAnimationType(std::vector<const engine::TypeInfo*>& types,
                               const engine::TypeInfo& type);
    void AddAnimations(ViewModel* viewModel, AnimationDirection direction);
    VelaAnimation* AddAnimation(const engine::TypeInfo& type);

    float _segueTime = 0.0f;
    std::vector<Animations> _extraInAnimations;
    std::vector<Animations> _extraOutAnimations;
    bool _applySortingOrders = false;

    std::optional<float> _origSegueTime;
    bool _isTemporary = false;
    bool _isRunning = false;
    bool _reverseEdge = false;
    SegueEnds _ends;
    std::vector<const engine::TypeInfo*> _fromAnimationTypes;
    std::vector<const engine::TypeInfo*> _toAnimationTypes;
    std::vector<engine::Ref<VelaAnimation>> _animations;
};

/// A segue and the view model that it is to bring in, for whoever wants to ask for it later.
struct PendingSegue {
    engine::Ref<Zelkova::Segue> Segue;
    engine::Ref<ViewModel> To;
};

} // namespace Zelkova
