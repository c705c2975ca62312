#pragma once

// Small behaviours that bring objects into a scene or take them out.

#include "engine/scene/Component.h"
#include "engine/scene/content/Template.h"

namespace Zelkova {

/// Destroys its object some time after its creation.
class Cleanup : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<Cleanup>& type);

private:
    void OnCreated() override { StartRoutine(DestroyLater()); }
    engine::Routine DestroyLater();

    float _timeBeforeCleanup = 0.0f;
};

/// Deactivates its object some time after each activation.
class DeactivateWithDelay : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<DeactivateWithDelay>& type);

private:
    void OnActivated() override { StartRoutine(DeactivateLater()); }
    engine::Routine DeactivateLater();

    float _delaySeconds = 0.0f;
};

/// Drops a copy of an effect at a fixed interval. The copies must remove themselves.
class PlayEffect : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<PlayEffect>& type);

private:
    void OnCreated() override { _lastTime = engine::Time::Now(); }
    void OnFrame() override;

    engine::TemplatePtr _effect;
    engine::Ref<engine::SceneObject> _node;
    float _overrideTime = 0.0f;
    float _lastTime = 0.0f;
};

/// Lays out ever more copies of a template in rows, to find out how many a device can bear.
class RoundRobinActivator : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<RoundRobinActivator>& type);

private:
    void OnFirstFrame() override { StartRoutine(LayOut()); }
    engine::Routine LayOut();

    engine::TemplatePtr _template;
    int _numPerRow = 5;
    float _delayPerInstanceSeconds = 10.0f;
};

/// One kind of thing for a `Scatterer` to place.
struct Scatterable {
    static void Describe(engine::TypeBuilder<Scatterable>& type);

    engine::TemplatePtr original;
    /// The share that it takes of the grid points which earlier kinds have left.
    float frequency = 0.0f;
    float minHeightOffset = 0.0f;
    float maxHeightOffset = 0.0f;
    engine::Vec3 minEulerAngles{};
    engine::Vec3 maxEulerAngles{};
    bool orientOnTerrain = false;
};

/// An authoring aid that strews objects on the ground within its box collider.
class Scatterer : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<Scatterer>& type);

    void Scatter();
    /// Takes away all that it has placed.
    void Reset();

private:
    void Place(const Scatterable& kind, float x, float z);

    float _spacing = 0.0f;
    float _spacingVariance = 0.0f;
    std::vector<Scatterable> _scatterables;
    std::vector<engine::Ref<engine::SceneObject>> _spawned;
};

} // namespace Zelkova
