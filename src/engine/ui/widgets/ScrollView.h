#pragma once

#include "engine/scene/Signal.h"
#include "engine/ui/Rectangle.h"
#include "engine/ui/events/UiEvents.h"

namespace engine {

/// Moves its content, a child larger than itself, by drag and wheel. A `RectMask` beside it hides
/// what sticks out.
class ScrollView : public Component,
                   public BeginDragHandler,
                   public DragHandler,
                   public EndDragHandler,
                   public ScrollHandler {
public:
    /// What happens at the content's ends.
    enum class Movement { Unrestricted, Elastic, Clamped };
    friend constexpr auto EnumNames(Movement) {
        return std::array{"Unrestricted", "Elastic", "Clamped"};
    }

    static void Describe(TypeBuilder<ScrollView>& type);

    Rectangle* GetContent() const { return _content; }
    bool Scrolls(UiAxis axis) const { return axis == VerticalAxis ? _isVertical : _isHorizontal; }
    void SetScrolls(UiAxis axis, bool scrolls);
    Movement GetMovement() const { return _movement; }
    void SetMovement(Movement movement) { _movement = movement; }

    /// 0 shows the content's left or bottom end and 1 the other; beyond the ends it goes on.
    Vec2 NormalizedPosition() const;
    void SetNormalizedPosition(Vec2 position);
    /// In units a second.
    Vec2 Velocity() const { return _velocity; }
    void SetVelocity(Vec2 velocity) { _velocity = velocity; }

    void OnBeginDrag(PointerEvent& event) override;
    void OnDrag(PointerEvent& event) override;
    void OnEndDrag(PointerEvent&) override { _grabPoint.reset(); }
    void OnScroll(PointerEvent& event) override;

    /// With the normalised position, after each frame in which the content has moved.
    Signal<Vec2> Scrolled;

private:
    void OnDeactivated() override;
    void OnLateFrame() override;
    std::optional<Vec2> PointerPoint(const PointerEvent& event) const;
    /// How much of the content does not fit, and how much of that lies to the left and below.
    Vec2 Surplus() const;
    Vec2 HiddenBefore() const;
    /// The move that would bring the content back within its ends.
    Vec2 Overshoot() const;
    /// Returns the part of `offset` along the axes that scroll.
    Vec2 Move(Vec2 offset);

    Ref<Rectangle> _content;
    bool _isHorizontal = false;
    bool _isVertical = true;
    Movement _movement = Movement::Elastic;
    float _wheelStep = 60.0f;

    Vec2 _velocity{};
    /// By the pointer since the last frame.
    Vec2 _dragged{};
    std::optional<Vec2> _grabPoint;
    std::optional<Vec2> _lastPosition;
};

} // namespace engine
