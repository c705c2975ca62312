#pragma once

#include "engine/device/Key.h"
#include "engine/ui/events/UiEvents.h"

namespace engine {

class PointerModule;

/// Lets one of the pointer modules on its object drive the interface each frame, and keeps the
/// selection. The first module that wants to be active is; while none does, the active one stays,
/// and without that the first supported one takes over.
class EventSystem : public Component {
public:
    static void Describe(TypeBuilder<EventSystem>& type);

    /// The one activated last, or none.
    static EventSystem* Current();

    bool IsPointerOverUi() const;
    PointerModule* ActiveModule() const;

    SceneObject* Selected() const { return _selected; }
    SceneObject* FirstSelected() const { return _firstSelected; }
    void Select(SceneObject* object);

    void ProcessFrame();

private:
    void OnActivated() override;
    void OnDeactivated() override;
    void SwitchTo(PointerModule* module);

    Ref<SceneObject> _firstSelected;
    Ref<SceneObject> _selected;
    Ref<PointerModule> _activeModule;
};

/// Turns a device into events. A subclass says where its pointer is and composes `Process` from
/// the steps here.
class PointerModule : public Component {
public:
    virtual bool IsSupported() const { return true; }
    virtual bool WantsToBeActive() const = 0;
    /// Starts with a fresh pointer and selects the selected or first selected object.
    virtual void Activate();
    /// Lets go of all that the pointer hovers over or holds, and clears the selection.
    virtual void Deactivate();
    virtual void Process() = 0;

    bool IsPointerOverUi() const { return !_pointer.hovered.empty() && _pointer.hovered.front(); }

protected:
    /// Sends the selected object its update and, unless that was used, a submit on "Submit".
    void ProcessSelection();
    /// Moves the pointer, finds what is under it and sends the exits and enters.
    void PointAt(Vec2 position, const std::optional<Ray>& ray = std::nullopt);
    /// Down, potential drag, up, click, drop and end of drag.
    void ProcessPress(ButtonState button);
    /// Begins and continues a drag. `travel` is how far the pointer has gone over what it pressed,
    /// in pixels; by default, how far it has moved on the screen since the press.
    void ProcessDrag(std::optional<Vec2> travel = std::nullopt);
    void ProcessScroll(Vec2 notches);
    const PointerEvent& Pointer() const { return _pointer; }

private:
    EventSystem& Events() const { return *Ref(Find<EventSystem>()); }
    void Hover(SceneObject* target);
    void Press();
    void Release();

    PointerEvent _pointer;
};

/// The visible mouse cursor or a finger, with drags and the wheel.
class MouseModule : public PointerModule {
public:
    bool WantsToBeActive() const override;
    void Process() override;

private:
    ButtonState _finger;
    Vec2 _fingerPosition{};
};

/// The `VrPointer`, with drags, while the controller is connected. Its touchpad or stick scrolls
/// what it points at.
class VrPointerModule : public PointerModule {
public:
    bool IsSupported() const override;
    bool WantsToBeActive() const override { return true; }
    void Process() override;
};

} // namespace engine
