#pragma once

#include "game/input/sources/InputSource.h"

namespace Zelkova {

/// The headset's pointing controller: the touchpad drives, the click is the main action and the app
/// button asks to quit.
class DaydreamInputSource : public InputSource {
public:
    bool SupportsReticlePointer() const override { return true; }
    float Steering() const override { return _steering; }
    float Throttle() const override { return _throttle; }
    bool IsMainActionButtonDownThisFrame() const override;
    bool IsMainActionButtonUpThisFrame() const override;
    bool IsMainActionButtonDown() const override;
    bool IsConnected() const override;
    void OnFrame() override;

private:
    float _throttle = 0.0f;
    float _steering = 0.0f;
};

} // namespace Zelkova
