#pragma once

// Small components that tie a widget to something outside it.

#include "engine/scene/Component.h"

namespace engine {
class Picture;
class Raycaster;
} // namespace engine

namespace Zelkova {

/// While it is active, the view models around it do not answer the pointer. Its own panel needs a
/// raycaster of its own.
class ModalRaycasting : public engine::Component {
    void OnActivated() override;
    void OnDeactivated() override;

    std::vector<engine::Ref<engine::Raycaster>> _parentDisabledCasters;
};

/// Keeps an object of the world in line with this widget, mirrored top to bottom.
class GuiWorldPositioner : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<GuiWorldPositioner>& type);

private:
    void OnActivated() override;
    void OnDeactivated() override;
    void OnFrame() override;

    engine::Ref<engine::SceneObject> _worldObject;
    float _distanceFromCamera = 10.0f;
};

/// Gives its picture the colour of another.
class MatchCanvasColor : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<MatchCanvasColor>& type);

private:
    void OnLateFrame() override;

    engine::Ref<engine::Picture> _otherRenderer;
};

} // namespace Zelkova
