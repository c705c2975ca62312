#pragma once

#include "engine/core/Geometry.h"
#include "engine/scene/Component.h"

namespace Zelkova {

/// The knob of an on-screen joystick, on a canvas that spans the screen. It rests where it starts.
class TouchJoystick : public engine::Component {
public:
    /// The direction in which the knob is pushed, of unit length; zero at rest.
    static engine::Vec2 CurrentInput() { return _currentInput; }

private:
    void OnFirstFrame() override;

    engine::Routine Run();
    void Measure();
    void FollowPointer();
    void MoveKnob(engine::Vec2 offset);

    static inline engine::Vec2 _currentInput{};

    engine::Vec3 _restPosition{};
    engine::Rect _screenRect;
    engine::Vec2 _canvasUnitsPerPixel{1.0f};
    /// The pointer's last position while the knob is held.
    std::optional<engine::Vec2> _dragAnchorPosition;
};

} // namespace Zelkova
