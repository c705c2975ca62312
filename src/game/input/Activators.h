#pragma once

// Components that switch parts of a scene on and off by a fixed rule, so that no code has to know
// those parts.

#include "engine/scene/Component.h"

#include <array>

namespace Zelkova {

enum class TargetPlatform { Daydream, GearVr };

constexpr auto EnumNames(TargetPlatform) {
    return std::array{"Daydream", "GearVr"};
}

/// Activates its children if they are meant for this platform.
class ActivateChildrenOnPlatform : public engine::Component {
public:
    static constexpr TargetPlatform CurrentPlatform = TargetPlatform::Daydream;

    static void Describe(engine::TypeBuilder<ActivateChildrenOnPlatform>& type);

private:
    void OnFirstFrame() override;
    engine::Routine Apply();

    TargetPlatform _activePlatform = TargetPlatform::Daydream;
};

/// Its children are active while the game is played with a pointing controller.
class ActivateChildrenWhenPointerAvailable : public engine::Component {
private:
    void OnFirstFrame() override;
    engine::Routine Watch();
};

/// Its children are active while the game is played without a pointing controller.
class DeactivateChildrenWhenPointerAvailable : public engine::Component {
private:
    void OnFirstFrame() override;
    engine::Routine Watch();
};

/// Its children come on a while after it does.
class ActivateChildrenWithDelay : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<ActivateChildrenWithDelay>& type);

private:
    void OnActivated() override;
    engine::Routine Delay();

    float _delaySeconds = 0.0f;
};

/// In a battle, its object is active while the controller's app button is held.
class ActiveWithAppButton : public engine::Component {
private:
    void OnFirstFrame() override;
};

} // namespace Zelkova
