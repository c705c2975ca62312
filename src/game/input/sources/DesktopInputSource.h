#pragma once

#include "game/input/sources/InputSource.h"

namespace Zelkova {

/// The keyboard and the mouse, which are always there. Tab opens the order menu.
class DesktopInputSource : public InputSource {
public:
    float Steering() const override;
    float Throttle() const override;
    bool IsBinocularButtonDownThisFrame() const override;
    bool IsBinocularButtonDown() const override;
    bool IsMainActionButtonDownThisFrame() const override;
    bool IsMainActionButtonUpThisFrame() const override;
    bool IsMainActionButtonDown() const override;
    bool IsConnected() const override { return true; }
    void OnFrame() override;
};

} // namespace Zelkova
