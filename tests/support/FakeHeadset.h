#pragma once

#include "engine/device/Headset.h"

namespace support {

/// A headset with a connected controller, installed while it lives. A test moves them by writing
/// the fields.
class FakeHeadset : public engine::Headset {
public:
    FakeHeadset() { Install(this); }
    ~FakeHeadset() override { Install(nullptr); }
    FakeHeadset(const FakeHeadset&) = delete;
    FakeHeadset& operator=(const FakeHeadset&) = delete;

    std::optional<engine::TrackedPose> HeadPose() const override { return head; }
    engine::ControllerReading ReadController() const override { return controller; }
    void Recenter() override { head = {}; }

    engine::TrackedPose head;
    engine::ControllerReading controller{.isConnected = true};
};

} // namespace support
