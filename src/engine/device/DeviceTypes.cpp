/*
 * Ties the device layer to the world: it registers `TrackedHead` and sets up a system that begins
 * an input frame in the Input phase and resets the global input state when destroyed.
 */
#include "engine/device/DeviceTypes.h"

#include "engine/device/Input.h"
#include "engine/device/TrackedHead.h"
#include "engine/scene/World.h"
#include "engine/scene/reflection/TypeRegistry.h"

namespace engine {
namespace {

class DeviceSystem : public System {
public:
    ~DeviceSystem() override { InputFeed::Reset(); }

    void Run(Phase phase) override {
        if (phase == Phase::Input) InputFeed::BeginFrame();
    }
};

} // namespace

void RegisterDeviceTypes(TypeRegistry& types) {
    types.Add<TrackedHead>();
    World::Get<DeviceSystem>();
}

} // namespace engine
