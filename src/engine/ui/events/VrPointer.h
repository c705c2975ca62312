#pragma once

#include "engine/ui/events/UiEvents.h"

namespace engine {

/// The ray of the hand-held controller. Its object, a sibling of the head's, follows the
/// controller, and it carries a reticle along the ray.
class VrPointer : public Component {
public:
    static void Describe(TypeBuilder<VrPointer>& type);

    /// The active one, or none.
    static VrPointer* Current();
    /// What a `VrPointerRaycaster` found in this frame, with or without a headset.
    static const UiHit& CurrentHit();
    static void Publish(const UiHit& hit);

    /// Moves to the controller's pose and returns its ray.
    Ray Aim();

private:
    void OnActivated() override;
    void OnDeactivated() override;
    void OnFrame() override;

    Ref<SceneObject> _reticle;
    /// Where the reticle floats while the ray strikes no panel.
    float _restingDistance = 10.0f;
    float _reticleScalePerMetre = 0.01f;
};

/// Hears an on-screen keyboard.
class VrKeyboardDelegate : public Component {
public:
    virtual void OnKeyboardShow() = 0;
    virtual void OnKeyboardHide() = 0;
    /// With the whole text so far.
    virtual void OnKeyboardUpdate(const std::string& text) = 0;
    virtual void OnKeyboardEnterPressed(const std::string& text) = 0;
    virtual void OnKeyboardError(int code) = 0;
};

/// An on-screen keyboard that is shown while its object is active. Its keys are ordinary buttons
/// that call "Append", "Erase" and "Enter".
class VrKeyboard : public Component {
public:
    static void Describe(TypeBuilder<VrKeyboard>& type);

    void Append(const std::string& characters);
    void Erase();
    void Enter();

private:
    void OnActivated() override;
    void OnDeactivated() override;
    void SetText(std::string text);

    Ref<VrKeyboardDelegate> _delegate;
    std::string _text;
};

} // namespace engine
