/*
 * Builds a scene object with a rigid body, two box colliders and eight wheels, and drives it from
 * two stored inputs. `Drive` only records throttle and steering; `OnPhysicsStep` turns them into
 * constraints, steering angles and torques, so an input lasts until the next `Drive`.
 */
#pragma once

#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/WheelCollider.h"

namespace support {

/// A two-tonne vehicle on four axles, driven the way the game drives its tanks.
class TestVehicle : public engine::Component {
public:
    static TestVehicle& Create(engine::Vec3 position, float yaw = 0.0f) {
        using namespace engine;
        SceneObject& root = SceneObject::Create("Vehicle");
        root.SetPose(position, FromEuler(0, yaw, 0));
        auto& vehicle = root.Add<TestVehicle>();
        vehicle.body = &root.Add<Rigidbody>();
        vehicle.body->SetMass(2000.0f);
        vehicle.body->SetCenterOfMass({0.0f, 0.5f, 0.0f});
        vehicle.body->SetInertiaTensor({12826.26f, 4972.5f, 9676.26f});
        vehicle.AddPart("Hull", {0.0f, 1.05f, 0.0f}).Add<BoxCollider>().SetSize({2.6f, 1.2f, 5.4f});
        vehicle.AddPart("Turret", {0.0f, 2.1f, 0.0f})
            .Add<BoxCollider>()
            .SetSize({1.8f, 0.9f, 2.4f});
        for (const float z : {1.8f, 0.6f, -0.6f, -1.8f}) {
            for (const float x : {-1.1f, 1.1f}) {
                vehicle.wheels.push_back(
                    &vehicle.AddPart("Wheel", {x, 0.4f, z}).Add<WheelCollider>());
            }
        }
        return vehicle;
    }

    void Drive(float throttle, float steering) {
        _throttle = throttle;
        _steering = steering;
    }
    float Speed() const { return engine::Length(body->Velocity()); }

    engine::Ref<engine::Rigidbody> body;
    std::vector<engine::Ref<engine::WheelCollider>> wheels;

private:
    static constexpr float Torque = 550.0f;

    engine::SceneObject& AddPart(const char* name, engine::Vec3 position) {
        engine::SceneObject& part = engine::SceneObject::Create(name, &Object());
        part.SetLocalPosition(position);
        return part;
    }

    void OnPhysicsStep() override {
        using engine::Freeze;
        // Steering without throttle turns the vehicle on the spot.
        const bool pivots = _throttle == 0.0f && _steering != 0.0f;
        // Held in place only below a speed of 1, so a vehicle that is still rolling is not stopped
        // dead.
        body->SetConstraints(pivots && Speed() < 1.0f ? Freeze::PositionX | Freeze::PositionZ
                                                      : Freeze::None);
        // The extra torque pauses once the turn reaches Pi / 4, which keeps it from speeding up
        // the pivot without end.
        if (pivots && std::abs(body->AngularVelocity().y) < engine::Pi / 4.0f) {
            body->AddLocalTorque({0.0f, 16000.0f * _steering, 0.0f});
        }
        for (engine::WheelCollider* const wheel : wheels) {
            const engine::Vec3 mount = wheel->Object().LocalPosition();
            // Only the two front axles steer: a steering of 0.5 gives them 15 and the rear ones 0.
            wheel->SetSteerAngle(!pivots && mount.z > 0.0f ? 30.0f * _steering : 0.0f);
            // In a pivot the sides work against each other: with steering 1 a wheel at x = 1.1
            // gets -550 and one at -1.1 gets 550.
            wheel->SetMotorTorque(Torque *
                                  (pivots ? -engine::Sign(mount.x) * _steering : _throttle));
            wheel->SetBrakeTorque(!pivots && _throttle == 0.0f ? Torque : 0.0f);
        }
    }

    float _throttle = 0.0f;
    float _steering = 0.0f;
};

} // namespace support
