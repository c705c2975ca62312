#pragma once

#include "engine/scene/Component.h"
#include "game/input/PickForOrderMessage.h"

#include <optional>

namespace Zelkova {

class IInputSource;
class InputSourceSelector;

/// What the player asks of his vehicle and its crew. A short press of the main button selects what
/// the reticle is on, a long one centres the turret, and any press picks the point that an order is
/// waiting for.
class VehicleInput : public engine::Component {
public:
    /// Made on first use, on an object of its own.
    static VehicleInput& Instance();
    static void Reset() { _instance = nullptr; }

    /// Both -1..1, as read in the last frame.
    float Throttle() const { return _throttle; }
    float Steering() const { return _steering; }

private:
    void OnFirstFrame() override;
    void OnFrame() override;

    const IInputSource* Source() const;
    void HandlePickForOrder(const PickForOrderMessage& message);
    void HandleMainAction();
    void PickOrderPoint();
    engine::Routine HandlePotentialSelectCommand();
    engine::Routine HandleBinocularsActive();

    static inline engine::Ref<VehicleInput> _instance;

    float _throttle = 0.0f;
    float _steering = 0.0f;
    std::optional<Order> _pickingOrder;
    std::function<void(engine::Vec3)> _pickOrderHandler;
    engine::RoutineHandle _selectCommandRoutine;
    engine::Ref<InputSourceSelector> _inputSourceSelector;
};

} // namespace Zelkova
