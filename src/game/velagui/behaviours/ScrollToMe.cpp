/*
 * Scroll waits for layout, finds the scroll view, stops rival scrolls in it and lets MoveContent
 * ease the content towards its destination. The view's movement mode is lifted meanwhile and put
 * back by RestoreMovement, which Abort also calls. Abort only sets a flag, which MoveContent
 * checks on each pass of its loop.
 */
#include "game/velagui/behaviours/ScrollToMe.h"

#include "engine/animation/Animator.h"
#include "engine/scene/reflection/TypeBuilder.h"

namespace Zelkova {

using namespace engine;

namespace {

constexpr float ArrivalDistance = 0.001f;
/// In smoothing times.
constexpr float LongestScroll = 4.0f;

void SetAnchoredY(Rectangle& rectangle, float y) {
    rectangle.SetAnchoredPosition({rectangle.AnchoredPosition().x, y});
}

} // namespace

void ScrollToMe::Describe(TypeBuilder<ScrollToMe>& type) {
    type.Setting("_secondsToArrive", &ScrollToMe::_secondsToArrive)
        .Setting("_disableAfterArrive", &ScrollToMe::_disableAfterArrive)
        .Setting("_raiseEndAnimatorTrigger", &ScrollToMe::_raiseEndAnimatorTrigger)
        .Setting("_setScrollMovementType", &ScrollToMe::_setScrollMovementType)
        .Setting("_snapToView", &ScrollToMe::_snapToView)
        .Setting("_setAnchorTop", &ScrollToMe::_setAnchorTop)
        .Setting("_scrollView", &ScrollToMe::_scrollView)
        .Method("Abort", &ScrollToMe::Abort);
}

void ScrollToMe::Abort() {
    _isAborted = true;
    RestoreMovement();
}

Routine ScrollToMe::Scroll(bool forceTop) {
    _isAborted = false;
    // New rows need their first frame and a layout before they can be measured.
    co_await NextFrame();
    co_await NextFrame();
    // A view assigned as a setting skips this search. Otherwise it is repeated each frame until
    // there is one above.
    while (!_scrollView) {
        _scrollView = FindAbove<ScrollView>();
        co_await NextFrame();
    }

    // Two scrolls in one view would both write the content's position, so the newest takes over.
    for (ScrollToMe* other : _scrollView->FindAllBelow<ScrollToMe>()) {
        if (other != this) other->Abort();
    }
    if (_setScrollMovementType && _scrollView->GetContent()) {
        // Kept only if nothing is saved yet. A scroll that starts before an earlier one has
        // restored would otherwise save Unrestricted as the original.
        if (!_origMovementType) _origMovementType = _scrollView->GetMovement();
        _scrollView->SetMovement(ScrollView::Movement::Unrestricted);
        co_await MoveContent(_scrollView->GetContent(), forceTop);
        RestoreMovement();
    }

    // Reached after an abort too, and when the view was not scrolled at all.
    if (_scrollView && !_raiseEndAnimatorTrigger.empty()) {
        for (Animator* animator : _scrollView->FindAllBelow<Animator>()) {
            animator->SetTrigger(_raiseEndAnimatorTrigger);
        }
    }
    if (_disableAfterArrive) Object().SetActive(false);
}

Routine ScrollToMe::MoveContent(Ref<Rectangle> content, bool forceTop) {
    const Rect own = Rectangle::Of(Object()).BoundsIn(_scrollView->Object());
    float y = content->AnchoredPosition().y;
    // The bounds are in the view's own space, where the pivot is zero, so moving the content by
    // the negative offset brings this object to the pivot. With the content at 100 and the centre
    // at -250, the destination is 350.
    float destination = y - (_setAnchorTop ? own.max.y : own.Center().y);
    if (forceTop) destination += Rectangle::Of(_scrollView->Object()).LocalRect().max.y;

    // Smoothing slows down as it nears the destination, so time also ends the loop: after 4
    // seconds at the default setting.
    const float deadline = Time::Now() + LongestScroll * _secondsToArrive;
    float speed = 0.0f;
    bool hitLimit = false;
    while (!_isAborted && !hitLimit && std::abs(destination - y) > ArrivalDistance &&
           Time::Now() < deadline) {
        y = SmoothDamp(y, destination, speed, _secondsToArrive, Time::Delta());
        SetAnchoredY(*content, y);
        hitLimit = _snapToView && PushesPastEnd(speed);
        co_await NextFrame();
        // Either may have been destroyed during the wait.
        if (!content || !_scrollView) co_return;
    }
    // At a limit the content stays where it stopped. Otherwise it lands exactly, also after an
    // abort or the deadline.
    if (!hitLimit) SetAnchoredY(*content, destination);
    _scrollView->SetVelocity({});
}

bool ScrollToMe::PushesPastEnd(float speed) const {
    const float position = _scrollView->NormalizedPosition().y;
    // Only movement further outwards counts, so content that already lies beyond an end can still
    // scroll back.
    return (position >= 1.0f && speed < 0.0f) || (position <= 0.0f && speed > 0.0f);
}

void ScrollToMe::RestoreMovement() {
    // Clearing the saved mode makes a second call harmless, as when Scroll finishes after Abort.
    const auto movement = std::exchange(_origMovementType, std::nullopt);
    if (movement && _scrollView) _scrollView->SetMovement(*movement);
}

void ScrollToMeOnCall::Describe(TypeBuilder<ScrollToMeOnCall>& type) {
    type.Extends<ScrollToMe>()
        .Method("BeginScroll", &ScrollToMeOnCall::BeginScroll)
        .Method("SetScrollDuration", &ScrollToMeOnCall::SetScrollDuration)
        .Method("SetAnchorTop", &ScrollToMeOnCall::SetAnchorTop)
        .Method("SetScrollViewAnchorTop", &ScrollToMeOnCall::SetScrollViewAnchorTop);
}

void ScrollToMeOnCall::SetScrollViewAnchorTop(float topAnchorPos) {
    if (const auto* view = FindAbove<ScrollView>())
        SetAnchoredY(Rectangle::Of(view->Object()), topAnchorPos);
}

} // namespace Zelkova
