#pragma once

#include "engine/core/Geometry.h"
#include "engine/scene/Component.h"
#include "engine/scene/Signal.h"
#include "engine/scene/content/Template.h"
#include "engine/scene/reflection/TypeInfo.h"

namespace engine {
class Camera;
class Canvas;
class Rectangle;
} // namespace engine

namespace Zelkova {

class Segue;

/// Overhears all that a view model announces.
class IViewModelListener {
public:
    virtual ~IViewModelListener() = default;
    virtual void OnRaiseMessageToChildViewModels(std::string_view methodName,
                                                 const engine::Value& data) = 0;
    virtual void OnRaiseTrigger(std::string_view bindingTag, const engine::Value& data) = 0;
    virtual void OnRaisePropertyChanged(std::string_view propertyName,
                                        const engine::Value& newValue) = 0;
};

/// The base of every screen, panel and list row. Widgets below it bind by name to the properties
/// and methods in its `Describe`, which starts with `Extends<ViewModel>()`, and it announces
/// changes by the same names. An override of any hook calls the base.
class ViewModel : public engine::Component {
public:
    /// An empty name stands for every property.
    using PropertyListener = std::function<void(std::string_view name, const engine::Value& value)>;

    static void Describe(engine::TypeBuilder<ViewModel>& type);
    /// The object's first view model; a plain one is added when it has none.
    static ViewModel* EnsureViewController(engine::SceneObject* object);

    virtual std::string ViewTitle() const { return Object().Name(); }
    virtual bool IsModal() const { return false; }
    virtual bool HandlesDebugCommandsWhileInactive() const { return false; }
    virtual bool IsNavigationLocked() const { return _isNavigationLocked; }
    virtual void SetNavigationLocked(bool isLocked) { _isNavigationLocked = isLocked; }

    /// Hands a row its element, before its bindings first read. A reused row must announce.
    virtual void SetData(const engine::Value& data) { _previousData = data; }
    /// Makes the input widgets below write what they hold into their properties.
    virtual engine::Routine CommitChanges();

    /// Destroys this component only.
    void Destroy();
    /// Destroys its whole object.
    void DestroyView();

    // Notification

    void AddOnPropertyChangedListener(const engine::Tracked* owner, PropertyListener listener);
    void RemoveOnPropertyChangedListener(const engine::Tracked* owner);
    /// `listener` must be `Tracked` as well.
    void AddListener(IViewModelListener& listener);
    /// Fires the trigger bindings of that tag on and below its object, active or not.
    void RaiseTrigger(std::string_view bindingTag, const engine::Value& data = {});
    /// Calls the method of that name on every view model on and below its object.
    void RaiseMessageToChildViewModels(std::string_view methodName, const engine::Value& data = {});

    // States and managed activation

    void SetStateActive(const std::string& stateName, bool isActive, bool notifyParents = false);
    bool IsStateActive(std::string_view stateName, bool includeParents = false) const;
    bool IsAnyStateActive(const std::vector<std::string>& matches, bool includingParents) const;
    /// Whether the application's activator shows and hides it.
    bool IsManaged() const { return _managedActivation || !_activateStates.empty(); }
    const std::vector<std::string>& ActivateStates() const { return _activateStates; }
    virtual bool ShouldBeActive() const { return true; }

    engine::Signal<ViewModel*, std::string, bool> OnStateActivationChanged;

    // Transitions. With no segue given, its own is used, or else a temporary pop.

    /// Brings it in.
    virtual void Transition(Segue* segue = nullptr, bool reverseEdge = false);
    virtual void TransitionOut(bool reverseEdge = false) { TransitionOut(nullptr, reverseEdge); }
    void TransitionOut(Segue* segue, bool reverseEdge);
    /// Takes it out and brings `to` in, both by this view model's segue.
    void TransitionTo(ViewModel* to, bool reverseEdge = false) {
        TransitionTo(nullptr, to, reverseEdge);
    }
    void TransitionTo(Segue* segue, ViewModel* to, bool reverseEdge);
    void TransitionTo(Segue* segue, engine::SceneObject& to, bool reverseEdge);
    void TransitionToNext(Segue* segue = nullptr);
    void TransitionToPrevious(Segue* segue = nullptr);

    ViewModel* NextViewModel() const { return _nextViewModel; }
    void SetNextViewModel(ViewModel* next) { _nextViewModel = next; }
    ViewModel* PreviousViewModel() const { return _previousViewModel; }
    void SetPreviousViewModel(ViewModel* previous) { _previousViewModel = previous; }

    /// From the begin of a segue to its end; one that is only queued does not count.
    bool IsTransitioning() const { return _isInSegue; }
    bool IsTransitioningInHierarchy() const;
    bool StaysActiveWhenOut() const { return _stayActiveWhenOut; }

    /// Called when the segue is asked for; screens refresh what they show here.
    virtual void OnWillTransitionIn();
    virtual void OnWillTransitionOut();
    virtual void HandleSegueBegin();
    virtual void HandleSegueComplete();

    /// Held by a segue while it calls the hooks of its ends and raises their triggers. A request
    /// for one of those ends made meanwhile is dropped: it could only start the running segue over
    /// again, and for ever where a trigger of that segue asks for it.
    class SegueHookScope {
    public:
        SegueHookScope(ViewModel* from, ViewModel* to);
        ~SegueHookScope();
        SegueHookScope(const SegueHookScope&) = delete;
        SegueHookScope& operator=(const SegueHookScope&) = delete;

    private:
        std::array<engine::Ref<ViewModel>, 2> _ends;
    };
    bool IsInSegueHooks() const { return _segueHookDepth > 0; }

    engine::Signal<> WillTransitionIn;
    engine::Signal<> WillTransitionOut;

    // Placement, culling and visibility

    /// The nearest canvas on or above its object, or none.
    engine::Canvas* GetCanvas() const;
    /// An invisible view model stays active, but is transparent and ignores the pointer.
    bool IsVisible() const { return _isVisible; }
    void SetVisible(bool isVisible);
    bool IsCulled() const { return _isCulled; }
    void SetCulled(bool isCulled) { _isCulled = isCulled; }
    void SetCullAgainst(engine::Rectangle* rectangle);
    void SetPositionOverObject(engine::SceneObject* object) { _positionOverObject = object; }
    void SetPositionOverCamera(engine::Camera* camera);
    /// Draws it over everything else on its canvas.
    void BringToFront();

protected:
    void OnActivated() override;
    void OnFirstFrame() override;
    void OnLateFrame() override;
    void OnDestroyed() override;
    virtual void OnWillDestroy();
    virtual void OnContentVisible() {}
    virtual void OnContentHidden() {}
    virtual void HandleStateActiveChanged(const std::string& /*stateChanged*/, bool /*isActive*/) {}

    void RaisePropertyChanged(std::string_view propertyName, const engine::Value& newValue);
    /// Announces a described property with the value that it has now.
    void RaisePropertyChanged(std::string_view propertyName);
    void RaiseAllPropertiesChanged() { RaisePropertyChanged({}, {}); }

    /// The property of that name and of exactly type `T` of the nearest view model that has one.
    template <class T>
    T GetParentViewModelValue(const std::string& propertyName, T defaultValue) {
        const auto value = ReadParentProperty(propertyName, engine::ValueType::Of<T>());
        return value ? value->template To<T>().value_or(defaultValue) : defaultValue;
    }

private:
    struct Subscription {
        engine::Lifetime owner;
        PropertyListener listener;
    };
    struct ParentPropertyValueProvider {
        std::string name;
        engine::Ref<ViewModel> Host;
        const engine::PropertyInfo* PropInfo = nullptr;
    };

    std::optional<engine::Value> ReadParentProperty(const std::string& name,
                                                    const engine::ValueType& type);
    template <class... Args>
    void TellListeners(void (IViewModelListener::*method)(Args...), std::string_view name,
                       const engine::Value& value);
    void Unregister();

    Segue& ChooseSegue(Segue* given);
    bool IsHeldBack() const;
    engine::Routine TransitionWhenFree(engine::Ref<Segue> segue, bool reverseEdge);
    void ForwardToSiblings(void (ViewModel::*hook)());

    void UpdatePosition();
    void FollowObject(const engine::Rect& canvasRect);
    void ClampTo(engine::Canvas& canvas);
    void UpdateCulling();
    void AttachPooledContent();
    void UpdateVisibility();

    bool _managedActivation = false;
    bool _segueOnEnable = false;
    bool _clampToScreenEdges = false;
    engine::Ref<engine::Rectangle> _cullAgainst;
    bool _findCullAgainstMask = false;
    bool _stayActiveWhenOut = false;
    engine::Ref<engine::SceneObject> _positionOverObject;
    engine::Ref<engine::Camera> _positionOverCamera;
    engine::Vec2 _positionOverCanvasOffset{};
    engine::Vec3 _positionOverWorldOffset{};
    std::vector<std::string> _activateStates;
    std::vector<engine::Ref<engine::SceneObject>> _activateOnlyAfter;
    engine::TemplatePtr _visiblePooledContentTemplate;

    std::vector<Subscription> _propertyChangedListeners;
    std::vector<engine::Ref<IViewModelListener>> _listeners;
    std::vector<ParentPropertyValueProvider> _parentProperties;
    std::vector<std::string> _activeStates;
    engine::Value _previousData;
    engine::Ref<ViewModel> _nextViewModel;
    engine::Ref<ViewModel> _previousViewModel;
    engine::RoutineHandle _heldBackTransition;
    engine::Ref<engine::SceneObject> _currentVisibleContent;
    bool _isInSegue = false;
    int _segueHookDepth = 0;
    bool _isCulled = false;
    bool _isVisible = true;
    bool _isBehind3d = false;
    bool _isDestroyed = false;
    bool _isNavigationLocked = false;
};

} // namespace Zelkova
