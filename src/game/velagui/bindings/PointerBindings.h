#pragma once

// Command bindings that answer one pointer event each.

#include "engine/ui/events/UiEvents.h"
#include "game/velagui/bindings/Binding.h"

namespace Zelkova {

class ClickBinding : public CommandBinding, public engine::PointerClickHandler {
public:
    static void Describe(engine::TypeBuilder<ClickBinding>& type);

    void OnPointerClick(engine::PointerEvent& event) override;

private:
    static constexpr float NeverClicked = -0.001f;

    bool _ignoreIfPointerMoved = false;
    float _minSecondsBetweenClicks = 0.0f;
    /// The first click only starts the interval.
    bool _delayFirstClick = false;
    float _lastClickTime = NeverClicked;
};

/// Like a click, but in real time, and a tap on any one holds off taps on all.
class TapBinding : public CommandBinding, public engine::PointerClickHandler {
public:
    static void Describe(engine::TypeBuilder<TapBinding>& type);

    void OnPointerClick(engine::PointerEvent& event) override;

protected:
    /// What an accepted tap does: by default, call the bound method.
    virtual void OnInvoke() { Invoke({}); }

private:
    static inline float _lastTapTime = 0.0f;

    float _minSecondsBetweenTaps = 0.0f;
    bool _ignoreIfPointerMoved = false;
};

/// Passes the pointer's travel since the press, in pixels.
class DragBinding : public CommandBinding, public engine::DragHandler {
public:
    void OnDrag(engine::PointerEvent& event) override {
        Invoke(event.position - event.pressPosition);
    }
};

/// Passes the dragged object's component of the class that the method asks for.
class DropBinding : public CommandBinding, public engine::DropHandler {
public:
    void OnDrop(engine::PointerEvent& event) override;
};

class EndDragBinding : public CommandBinding, public engine::EndDragHandler {
public:
    void OnEndDrag(engine::PointerEvent&) override { Invoke({}); }
};

/// Only a pointer that is held down counts.
class HoverBinding : public CommandBinding, public engine::PointerEnterHandler {
public:
    void OnPointerEnter(engine::PointerEvent& event) override;
};

class PointerDownBinding : public CommandBinding, public engine::PointerDownHandler {
public:
    void OnPointerDown(engine::PointerEvent& event) override;
};

} // namespace Zelkova
