#pragma once

#include <array>

namespace engine {
class SceneObject;
}

namespace Zelkova {

enum class TargetClassification {
    Tank,
    /// Any vehicle but a tank.
    Vehicle,
    Infantry,
    Building,
    /// Something that is neither a unit nor a building.
    Suppression
};

constexpr auto EnumNames(TargetClassification) {
    return std::array{"Tank", "Vehicle", "Infantry", "Building", "Suppression"};
}

/// A tank or another vehicle.
constexpr bool IsVehicleClass(TargetClassification classification) {
    return classification <= TargetClassification::Vehicle;
}

/// Anything that can be aimed at. Find an object's with `FindAbove<ITarget>()`.
class ITarget {
public:
    /// Where shots are aimed.
    virtual engine::SceneObject& AimCenter() const = 0;
    /// Where sight lines end, and where the gunner aims when the centre is hidden.
    virtual engine::SceneObject& AimHigh() const = 0;
    virtual bool IsKnockedOut() const = 0;
    virtual TargetClassification Classification() const = 0;
    /// The object that carries the target.
    virtual engine::SceneObject& TargetObject() const = 0;

protected:
    virtual ~ITarget() = default;
};

} // namespace Zelkova
