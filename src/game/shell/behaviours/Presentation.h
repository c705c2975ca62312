#pragma once

// Small behaviours that change what is shown.

#include "engine/scene/Component.h"
#include "engine/ui/events/UiEvents.h"

namespace engine {
class Camera;
class Sprite;
} // namespace engine

namespace Zelkova {

/// A flip-book of sprites on its object's picture, begun afresh at every activation.
class ImageAnimator : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<ImageAnimator>& type);

private:
    void OnActivated() override { StartRoutine(Flip()); }
    engine::Routine Flip();

    std::vector<std::shared_ptr<const engine::Sprite>> _frames;
    float _framesPerSecond = 0.0f;
};

/// Plays an animation state from its start at every activation.
class ReanimateOnActivate : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<ReanimateOnActivate>& type);

private:
    void OnActivated() override;

    std::string _stateName;
};

/// An authoring aid that has no business in a running scene, and says so.
class BakeMeshAnimation : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<BakeMeshAnimation>& type);

private:
    void OnCreated() override;

    float _timeToBake = 0.0f;
    float _fps = 0.0f;
};

/// A background officer who salutes once, when the player looks at him.
class BaseStaff : public engine::Component {
    void OnFirstFrame() override { StartRoutine(SaluteWhenSeen()); }
    engine::Routine SaluteWhenSeen();
};

/// Puts a "NEXT" button on the screen that steps through a list of cameras.
class CameraController : public engine::Component, public engine::PointerClickHandler {
public:
    static void Describe(engine::TypeBuilder<CameraController>& type);

    void OnPointerClick(engine::PointerEvent& event) override;

private:
    void OnFirstFrame() override;

    std::vector<engine::Ref<engine::Camera>> _cameras;
    std::size_t _currentIndex = 0;
};

} // namespace Zelkova
