#pragma once

// Tools for finding out what a scene costs.

#include "engine/scene/Component.h"
#include "engine/scene/Signal.h"

namespace engine {
class Terrain;
}

namespace Zelkova {

/// The scene's service that measures and logs the frame rate every 60 frames.
class FPSLogger : public engine::Component {
public:
    float CurrentFps() const { return _fps; }

    engine::Signal<float> OnFpsComputed;

private:
    void OnFirstFrame() override;
    engine::Routine Measure();

    float _fps = 60.0f;
};

/// Commands that switch costly features, for a scene's controls to call by name.
class PerfTools : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<PerfTools>& type);

    void ToggleWind();
    void ToggleQuality();
    void ToggleDetails();
    void TargetFrameRateNeg();
    void TargetFrameRateZero();
    void TargetFrameRateOneTwenty();

private:
    engine::Ref<engine::SceneObject> _windZone;
    engine::Ref<engine::Terrain> _terrain;
};

/// Switches the listed objects off one at a time, ten seconds apart.
class DisablerPerfTool : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<DisablerPerfTool>& type);

private:
    void OnFirstFrame() override;
    engine::Routine DisableInTurn();

    std::vector<engine::Ref<engine::SceneObject>> _objectsToDisable;
};

/// Logs the call stack when its object is destroyed.
class DestroyLogger : public engine::Component {
    void OnDestroyed() override;
};

} // namespace Zelkova
