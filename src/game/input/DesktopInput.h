#pragma once

#include "engine/scene/Component.h"

namespace Zelkova {

/// Turns the main camera with the mouse, and raises the binoculars while its right button is held.
class DesktopInput : public engine::Component {
public:
    /// Degrees for each pixel that the mouse moves.
    static constexpr float MouseSensitivity = 0.6f;

private:
    void OnFirstFrame() override;
    void OnActivated() override;
    void OnLateFrame() override;

    engine::Routine TakeCamera();
    void Look();
    void SetBinocularsActive(bool areActive);

    engine::Ref<engine::SceneObject> _mainCameraTransform;
    engine::Vec3 _lookEulers{};
    engine::Vec2 _previousMousePos{};
    bool _areBinocularsActive = false;
};

/// A copy of the two driving axes, taken every frame.
class ControlInput : public engine::Component {
public:
    float Horizontal() const { return _horizontal; }
    float Vertical() const { return _vertical; }

private:
    void OnFrame() override;

    float _horizontal = 0.0f;
    float _vertical = 0.0f;
};

} // namespace Zelkova
