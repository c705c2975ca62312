#pragma once

#include "engine/scene/Component.h"

namespace Zelkova {

/// What the player asks of his vehicle.
class VehicleInput : public engine::Component {
public:
    /// Made on first use, on an object of its own.
    static VehicleInput& Instance();
    static void Reset() { _instance = nullptr; }

    /// Both -1..1, as read in the last frame.
    float Throttle() const { return _throttle; }
    float Steering() const { return _steering; }

private:
    void OnFrame() override;

    static inline engine::Ref<VehicleInput> _instance;

    float _throttle = 0.0f;
    float _steering = 0.0f;
};

} // namespace Zelkova
