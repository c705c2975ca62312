#pragma once

namespace Zelkova {

/// One input device, as the few values that the game asks for.
class IInputSource {
public:
    virtual ~IInputSource() = default;

    /// The device is a pointing controller, which the reticle and the interface follow.
    virtual bool SupportsReticlePointer() const = 0;
    /// -1..1, positive to the right.
    virtual float Steering() const = 0;
    /// -1..1, positive forward.
    virtual float Throttle() const = 0;
    virtual bool IsBinocularButtonDownThisFrame() const = 0;
    virtual bool IsBinocularButtonDown() const = 0;
    virtual bool IsMainActionButtonDownThisFrame() const = 0;
    virtual bool IsMainActionButtonUpThisFrame() const = 0;
    virtual bool IsMainActionButtonDown() const = 0;
    virtual bool IsConnected() const = 0;

    /// These two run only while the source is selected.
    virtual void OnFrame() = 0;
    virtual void OnLateFrame() = 0;
};

/// A device that has nothing and is never there. Each source overrides what its device has.
class InputSource : public IInputSource {
public:
    bool SupportsReticlePointer() const override { return false; }
    float Steering() const override { return 0.0f; }
    float Throttle() const override { return 0.0f; }
    bool IsBinocularButtonDownThisFrame() const override { return false; }
    bool IsBinocularButtonDown() const override { return false; }
    bool IsMainActionButtonDownThisFrame() const override { return false; }
    bool IsMainActionButtonUpThisFrame() const override { return false; }
    bool IsMainActionButtonDown() const override { return false; }
    bool IsConnected() const override { return false; }
    void OnFrame() override {}
    void OnLateFrame() override {}
};

// Devices that have their place in the order of preference, but that the game does not read.
class GearVrControllerInputSource : public InputSource {};
class GamepadInputSource : public InputSource {};
class GearVrHmdInputSource : public InputSource {};
class OculusTouchInputSource : public InputSource {};
class ViveControllerInputSource : public InputSource {};
class TouchscreenInputSource : public InputSource {};

} // namespace Zelkova
