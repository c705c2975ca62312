/*
 * Answers from the mouse when one is present and otherwise from the touches. A finger's position
 * is remembered each frame, so PointerPos still has an answer after the finger has lifted.
 */
#pragma once

#include "engine/device/Input.h"
#include "game/velagui/application/VelaServices.h"

namespace Zelkova {

/// The mouse, or without one a single finger; two fingers count as none.
class VelaInput : public engine::Component, public IVelaInput {
public:
    bool IsPointerDown() const override {
        if (!engine::Input::IsMousePresent()) return engine::Input::Touches().size() == 1;
        return engine::Input::State(engine::Key::MouseLeft).isHeld;
    }

    engine::Vec2 PointerPos() override {
        if (engine::Input::IsMousePresent()) return engine::Input::MousePosition();
        // Reads the touches again, so the answer does not depend on whether OnFrame has run yet.
        FollowSingleTouch();
        return _previousSingleTouchPos;
    }

private:
    void OnFrame() override { FollowSingleTouch(); }

    void FollowSingleTouch() {
        const auto touches = engine::Input::Touches();
        // With no touch or several, the last single position stands; before the first it is zero.
        if (touches.size() == 1) _previousSingleTouchPos = touches.front().position;
    }

    engine::Vec2 _previousSingleTouchPos{};
};

} // namespace Zelkova
