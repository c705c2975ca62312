#pragma once

// Small behaviours that move or reveal a widget without a view model.

#include "engine/ui/Rectangle.h"
#include "engine/ui/events/UiEvents.h"

namespace Zelkova {

/// Hides its picture while a copy of it spirals into a target, shrinking and fading.
class WhirlpoolToTarget : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<WhirlpoolToTarget>& type);

    engine::Rectangle* Target() const { return _target; }
    /// Starts a whirl unless it is none.
    void SetTarget(engine::Rectangle* target);

private:
    static engine::Routine Whirl(engine::Ref<WhirlpoolToTarget> self,
                                 engine::Ref<engine::SceneObject> clone);
    engine::SceneObject& MakeClone() const;

    float _durationSeconds = 2.0f;
    float _spinDegreesTotal = 180.0f;
    engine::Ref<engine::Rectangle> _target;
};

/// Follows the pointer over its container and snaps back when let go.
class Drag : public engine::Component, public engine::DragHandler, public engine::EndDragHandler {
public:
    static void Describe(engine::TypeBuilder<Drag>& type);

    bool IsDragging() const { return _isDragging; }
    engine::Rectangle* DragContainer() const { return _dragContainer; }
    void SetDragContainer(engine::Rectangle* container) { _dragContainer = container; }
    /// Leaves it where it is.
    void ForceEndDrag();

    void OnDrag(engine::PointerEvent& event) override;
    void OnEndDrag(engine::PointerEvent& event) override;

private:
    /// Units of sideways distance for each degree of tilt.
    static constexpr float SwipeCurveReductionDegree = 60.0f;

    void Begin();
    void Swipe(float pointerX);

    engine::Ref<engine::Rectangle> _dragContainer;
    bool _fixedYPosition = false;
    /// It moves only sideways, and tilts as it does.
    bool _rotationWhenSwiping = false;

    bool _isDragging = false;
    engine::Vec2 _beginDragPos{};
    float _startingDragX = 0.0f;
    engine::Vec3 _startingRectPosition{};
};

/// Fades its picture in at every activation, and perhaps out again.
class FadeIn : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<FadeIn>& type);

private:
    void OnActivated() override { StartRoutine(Appear()); }
    engine::Routine Appear();
    engine::Routine Fade(float from, float to);
    void SetAlpha(float alpha);

    float _secondsBeforeFadeIn = 0.0f;
    float _fadeDurationSeconds = 0.0f;
    /// 0 for never.
    float _secondsBeforeFadeOut = 0.0f;
};

/// At every activation, hides its children and shows them one after another.
class SequencedChildActivate : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<SequencedChildActivate>& type);

private:
    void OnActivated() override { StartRoutine(Reveal()); }
    engine::Routine Reveal();

    float _periodSeconds = 0.25f;
    bool _reverseOrder = false;
};

/// Turns away with its distance from the centre of the carousel, which is its grandparent.
class CarouselItem : public engine::Component {
    void OnFrame() override;
};

} // namespace Zelkova
