#pragma once

#include "engine/ui/widgets/ScrollView.h"

namespace Zelkova {

/// At every activation, scrolls the view around it until it lies on that view's pivot line.
class ScrollToMe : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<ScrollToMe>& type);

    /// The scroll jumps to its destination in its next frame.
    void Abort();

protected:
    void OnActivated() override { StartRoutine(Scroll(false)); }
    /// With `forceTop` it goes to the view's top edge instead.
    engine::Routine Scroll(bool forceTop);

    float _secondsToArrive = 1.0f;
    /// Stops at the content's end rather than scroll beyond it.
    bool _snapToView = false;
    /// Goes by its top edge instead of its centre.
    bool _setAnchorTop = false;

private:
    engine::Routine MoveContent(engine::Ref<engine::Rectangle> content, bool forceTop);
    bool PushesPastEnd(float speed) const;
    void RestoreMovement();

    bool _disableAfterArrive = false;
    std::string _raiseEndAnimatorTrigger;
    /// Without it, the view is neither freed nor scrolled.
    bool _setScrollMovementType = true;
    engine::Ref<engine::ScrollView> _scrollView;

    bool _isAborted = false;
    std::optional<engine::ScrollView::Movement> _origMovementType;
};

/// Scrolls only when asked.
class ScrollToMeOnCall : public ScrollToMe {
public:
    static void Describe(engine::TypeBuilder<ScrollToMeOnCall>& type);

    void BeginScroll(bool forceTop) { StartRoutine(Scroll(forceTop)); }
    void SetScrollDuration(float duration) { _secondsToArrive = duration; }
    void SetAnchorTop(bool setTop) { _setAnchorTop = setTop; }
    /// Moves the scroll view itself, not its content.
    void SetScrollViewAnchorTop(float topAnchorPos);

private:
    void OnCreated() override { _snapToView = true; }
    void OnActivated() override {}
};

} // namespace Zelkova
