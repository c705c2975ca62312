#pragma once

// Scenes may carry these for devices that the game does not drive. They do nothing.

#include "engine/scene/Component.h"

namespace Zelkova {

class EditorVrHeadEmulator : public engine::Component {};
class DebugInput : public engine::Component {};
class OculusDashManager : public engine::Component {};
class OculusInputManager : public engine::Component {};
class VrCameraMount : public engine::Component {};

class PointerMount : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<PointerMount>& type);

private:
    engine::Ref<engine::SceneObject> _pointerTransform;
};

class OculusPointer : public PointerMount {};
class OpenVrPointer : public PointerMount {};

} // namespace Zelkova
