/*
 * Moves a content rectangle under a view by changing its anchored position, with coasting after a
 * drag and a pull back at the ends. Pointer events move the content at once and leave a grab point
 * and the dragged distance behind; the late frame step turns these into a speed, coasts, corrects
 * an overshoot and last reports any change of position. All positions are compared in the view's
 * local space, and moves go through one helper that drops the axes that do not scroll.
 */
#include "engine/ui/widgets/ScrollView.h"

#include "engine/scene/reflection/TypeBuilder.h"

namespace engine {
namespace {

/// The share of its speed that coasting content has left after a second.
constexpr float Coasting = 0.135f;
// In units a second. Slowing by a factor alone would never reach zero.
constexpr float RestingSpeed = 1.0f;
/// The share of an overshoot that is left after a second.
constexpr float Springiness = 1e-5f;

} // namespace

void ScrollView::Describe(TypeBuilder<ScrollView>& type) {
    type.Setting("content", &ScrollView::_content)
        .Setting("horizontal", &ScrollView::_isHorizontal)
        .Setting("vertical", &ScrollView::_isVertical)
        .Setting("movement", &ScrollView::_movement)
        .Setting("wheelStep", &ScrollView::_wheelStep);
}

void ScrollView::SetScrolls(UiAxis axis, bool scrolls) {
    (axis == VerticalAxis ? _isVertical : _isHorizontal) = scrolls;
}

Vec2 ScrollView::NormalizedPosition() const {
    if (!_content) return {};
    const Vec2 surplus = Surplus();
    const Vec2 hidden = HiddenBefore();
    // With 300 units of surplus and 75 of them hidden on the left, x is 0.25. An axis without
    // surplus reports its resting end, left or top, instead of dividing by zero.
    return {surplus.x > 0.0f ? hidden.x / surplus.x : 0.0f,
            surplus.y > 0.0f ? hidden.y / surplus.y : 1.0f};
}

void ScrollView::SetNormalizedPosition(Vec2 position) {
    // Moving the content by some distance lowers the hidden part by as much, hence the order of
    // the subtraction.
    if (_content) Move(HiddenBefore() - position * Surplus());
    _velocity = {};
}

void ScrollView::OnBeginDrag(PointerEvent& event) {
    _grabPoint = PointerPoint(event);
    _velocity = {};
}

void ScrollView::OnDrag(PointerEvent& event) {
    const std::optional<Vec2> point = PointerPoint(event);
    if (!point || !_grabPoint || !_content) return;
    _dragged += Move(*point - *_grabPoint);
    _grabPoint = point;
}

void ScrollView::OnScroll(PointerEvent& event) {
    if (!_content) return;
    // A view that scrolls only sideways takes the vertical wheel too: a delta of (0, -1) becomes
    // one notch in x.
    const Vec2 notches =
        _isVertical ? event.scrollDelta : Vec2(event.scrollDelta.x - event.scrollDelta.y, 0.0f);
    Move(-notches * _wheelStep);
    if (_movement != Movement::Unrestricted) Move(Overshoot());
}

void ScrollView::OnDeactivated() {
    _grabPoint.reset();
    _velocity = _dragged = {};
}

void ScrollView::OnLateFrame() {
    if (!_content) return;
    const float delta = Time::Delta();
    if (!_grabPoint) {
        // The power makes the slowing independent of the frame rate: half a second leaves about
        // 0.37 of the speed.
        _velocity *= Length(_velocity) < RestingSpeed ? 0.0f : std::pow(Coasting, delta);
        Move(_velocity * delta);
    }

    const Vec2 overshoot = _movement == Movement::Unrestricted ? Vec2() : Overshoot();
    if (overshoot != Vec2() && (_movement == Movement::Clamped || !_grabPoint)) {
        // A tenth of a second removes about 68% of an elastic overshoot. The last bit snaps, as
        // the curve never arrives.
        const bool snaps = _movement == Movement::Clamped || Length(overshoot) < 0.1f;
        Move(overshoot * (snaps ? 1.0f : 1.0f - std::pow(Springiness, delta)));
        _velocity = {};
    }

    // Only the pointer's own moves count for the speed: content that a list moves to make room,
    // say, must not fling.
    const Vec2 dragged = std::exchange(_dragged, Vec2());
    if (_grabPoint && delta > 0.0f) _velocity = Lerp(_velocity, dragged / delta, 10.0f * delta);
    const Vec2 position = _content->AnchoredPosition();
    const Vec2 moved = position - std::exchange(_lastPosition, position).value_or(position);
    if (moved != Vec2()) Scrolled.Raise(NormalizedPosition());
}

std::optional<Vec2> ScrollView::PointerPoint(const PointerEvent& event) const {
    const std::optional<Vec3> point = event.ProjectOnto(Rectangle::Of(Object()));
    return point ? std::optional(Vec2(Object().PointToLocal(*point))) : std::nullopt;
}

Vec2 ScrollView::Surplus() const {
    return _content->BoundsIn(Object()).Size() - Rectangle::Of(Object()).Size();
}

Vec2 ScrollView::HiddenBefore() const {
    return Rectangle::Of(Object()).LocalRect().min - _content->BoundsIn(Object()).min;
}

Vec2 ScrollView::Overshoot() const {
    // Content that fits rests at the top left.
    const Vec2 surplus = Surplus();
    const Vec2 hidden = HiddenBefore();
    // Content 50 units too short has a surplus of -50, so both vertical limits are -50 and the top
    // edges meet.
    const Vec2 least(0.0f, std::min(surplus.y, 0.0f));
    const Vec2 most(std::max(surplus.x, 0.0f), surplus.y);
    return (hidden - glm::clamp(hidden, least, most)) * Vec2(_isHorizontal, _isVertical);
}

Vec2 ScrollView::Move(Vec2 offset) {
    offset *= Vec2(_isHorizontal, _isVertical);
    if (offset != Vec2()) _content->SetAnchoredPosition(_content->AnchoredPosition() + offset);
    return offset;
}

} // namespace engine
