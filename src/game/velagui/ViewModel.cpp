/*
 * Connects a view's data to what shows it. Changes go out by name, first to the listener objects
 * and then to subscribed callbacks or to the bindings and view models below. Reflection supplies
 * the link between a name and a property or method, both for announcing a change and for reading a
 * value from an ancestor. The rest handles the life cycle: registering with the application's
 * activator, updating position and culling each late frame, and unregistering before the end.
 */
#include "game/velagui/ViewModel.h"

#include "engine/core/Log.h"
#include "engine/scene/reflection/TypeBuilder.h"
#include "engine/ui/Canvas.h"
#include "game/shell/utilities/ObjectInstancePool.h"
#include "game/velagui/VelaApplication.h"
#include "game/velagui/bindings/Binding.h"
#include "game/velagui/segues/Segue.h"

namespace Zelkova {

using engine::Inactive;
using engine::Value;

// These strings are what `RaisePropertyChanged`, `ReadParentProperty` and
// `RaiseMessageToChildViewModels` look up, so renaming one breaks its callers without a compile
// error. The cast picks one overload of `TransitionOut`, since the bare name would be ambiguous.
void ViewModel::Describe(engine::TypeBuilder<ViewModel>& type) {
    type.Setting("managedActivation", &ViewModel::_managedActivation)
        .Setting("segueOnEnable", &ViewModel::_segueOnEnable)
        .Setting("clampToScreenEdges", &ViewModel::_clampToScreenEdges)
        .Setting("cullAgainst", &ViewModel::_cullAgainst)
        .Setting("findCullAgainstMask", &ViewModel::_findCullAgainstMask)
        .Setting("stayActiveWhenOut", &ViewModel::_stayActiveWhenOut)
        .Setting("positionOverObject", &ViewModel::_positionOverObject)
        .Setting("positionOverCamera", &ViewModel::_positionOverCamera)
        .Setting("positionOverCanvasOffset", &ViewModel::_positionOverCanvasOffset)
        .Setting("positionOverWorldOffset", &ViewModel::_positionOverWorldOffset)
        .Setting("activateStates", &ViewModel::_activateStates)
        .Setting("activateOnlyAfter", &ViewModel::_activateOnlyAfter)
        .Setting("visiblePooledContentTemplate", &ViewModel::_visiblePooledContentTemplate)
        .Property("ViewTitle", &ViewModel::ViewTitle)
        .Property("IsVisible", &ViewModel::IsVisible, &ViewModel::SetVisible)
        .Property("IsCulled", &ViewModel::IsCulled, &ViewModel::SetCulled)
        .Property("IsModal", &ViewModel::IsModal)
        .Property("IsNavigationLocked", &ViewModel::IsNavigationLocked,
                  &ViewModel::SetNavigationLocked)
        .Property("ShouldBeActive", &ViewModel::ShouldBeActive)
        .Property("IsTransitioning", &ViewModel::IsTransitioning)
        .Property("IsTransitioningInHierarchy", &ViewModel::IsTransitioningInHierarchy)
        .Property("NextViewModel", &ViewModel::NextViewModel, &ViewModel::SetNextViewModel)
        .Property("PreviousViewModel", &ViewModel::PreviousViewModel,
                  &ViewModel::SetPreviousViewModel)
        .Method("SetData", &ViewModel::SetData)
        .Method("TransitionOut", static_cast<void (ViewModel::*)(bool)>(&ViewModel::TransitionOut))
        .Method("TransitionToNext", &ViewModel::TransitionToNext)
        .Method("TransitionToPrevious", &ViewModel::TransitionToPrevious)
        .Method("BringToFront", &ViewModel::BringToFront)
        .Method("Destroy", &ViewModel::Destroy)
        .Method("DestroyView", &ViewModel::DestroyView);
}

ViewModel* ViewModel::EnsureViewController(engine::SceneObject* object) {
    return object ? &object->FindOrAdd<ViewModel>() : nullptr;
}

// All the work is done without waiting; the `co_return` makes this a coroutine, as the return type
// requires.
engine::Routine ViewModel::CommitChanges() {
    for (PropertyBinding* binding : FindAllBelow<PropertyBinding>()) {
        binding->CommitChanges();
    }
    co_return;
}

// Removes just this component and leaves its object in place, unlike `DestroyView`.
void ViewModel::Destroy() {
    Unregister();
    engine::Destroy(*this);
}

void ViewModel::DestroyView() {
    // This has to come while the content still hangs below the object, because that is how it is
    // recognised as this view's own.
    OnWillDestroy();
    Unregister();
    engine::Destroy(Object());
}

void ViewModel::OnActivated() {
    if (!_segueOnEnable) return;
    if (Segue* const segue = Find<Segue>()) Transition(segue);
}

void ViewModel::OnFirstFrame() {
    if (IsManaged()) VelaApplication::Instance().Activator().RegisterViewModel(*this);
    UpdatePosition();
    if (!_findCullAgainstMask) return;

    _isCulled = true;
    if (const auto* const mask = FindAbove<engine::RectMask>(Inactive::Include)) {
        _cullAgainst = &engine::Rectangle::Of(mask->Object());
    }
}

void ViewModel::OnLateFrame() {
    UpdatePosition();
    UpdateCulling();
}

void ViewModel::OnDestroyed() {
    Unregister();
}

void ViewModel::OnWillDestroy() {
    _isDestroyed = true;
    // Content that another view model has taken since is none of this one's business.
    if (_currentVisibleContent && _currentVisibleContent->IsBelow(Object())) {
        // The copy goes down with this object, so its pool must not keep it for reuse.
        ObjectInstancePool::GetPool(_visiblePooledContentTemplate).Remove(*_currentVisibleContent);
    }
}

void ViewModel::Unregister() {
    _isDestroyed = true;
    // Checking first matters, because `Instance` would create a new application object during
    // shutdown. This can run twice for one view model, from `Destroy` and again from
    // `OnDestroyed`.
    if (VelaApplication::IsActive())
        VelaApplication::Instance().Activator().UnregisterViewModel(*this);
}

void ViewModel::AddOnPropertyChangedListener(const engine::Tracked* owner,
                                             PropertyListener listener) {
    // The owner's lifetime is stored rather than its pointer, so a callback can be skipped once
    // its owner is gone. The owner must not be null. Subscribing twice gives two calls, and
    // removal takes away all of an owner's callbacks.
    _propertyChangedListeners.push_back({owner->GetLifetime(), std::move(listener)});
}

void ViewModel::RemoveOnPropertyChangedListener(const engine::Tracked* owner) {
    std::erase_if(_propertyChangedListeners, [owner](const Subscription& subscription) {
        return subscription.owner == owner->GetLifetime();
    });
}

void ViewModel::AddListener(IViewModelListener& listener) {
    // A listener added again moves to the end and is still told only once.
    std::erase(_listeners, &listener);
    _listeners.emplace_back(&listener);
}

template <class... Args>
void ViewModel::TellListeners(void (IViewModelListener::*method)(Args...), std::string_view name,
                              const Value& value) {
    // The loop walks a copy, so a listener may add or remove others meanwhile. One added during
    // the loop is first told of the next event, and one destroyed during it reads as null.
    for (IViewModelListener* listener : std::vector(_listeners)) {
        if (listener) (listener->*method)(name, value);
    }
}

void ViewModel::RaisePropertyChanged(std::string_view propertyName, const Value& newValue) {
    TellListeners(&IViewModelListener::OnRaisePropertyChanged, propertyName, newValue);
    // By index and by copy, because a listener may subscribe others.
    for (std::size_t index = 0; index < _propertyChangedListeners.size(); ++index) {
        const Subscription subscription = _propertyChangedListeners[index];
        if (subscription.owner.IsAlive()) subscription.listener(propertyName, newValue);
    }
}

void ViewModel::RaisePropertyChanged(std::string_view propertyName) {
    const engine::PropertyInfo* const property = Type().FindProperty(propertyName);
    // A misspelt name throws here instead of leaving a binding silently out of date.
    if (!property) throw std::logic_error(fmt::format("There is no property {}", propertyName));
    RaisePropertyChanged(propertyName, property->Get(*this));
}

void ViewModel::RaiseTrigger(std::string_view bindingTag, const Value& data) {
    TellListeners(&IViewModelListener::OnRaiseTrigger, bindingTag, data);
    // Listeners have been told by now, so they can act before the bindings fire. Bindings on
    // inactive objects fire too.
    for (TriggerBinding* binding : FindAllBelow<TriggerBinding>(Inactive::Include)) {
        if (binding->BindingTag() == bindingTag) binding->Fire(data);
    }
}

void ViewModel::RaiseMessageToChildViewModels(std::string_view methodName, const Value& data) {
    TellListeners(&IViewModelListener::OnRaiseMessageToChildViewModels, methodName, data);
    // Empty data gives an empty argument list and anything else a list of one, so a method without
    // parameters is called by passing no data.
    const std::vector<Value> arguments(data.IsNone() ? 0 : 1, data);
    for (ViewModel* viewModel : FindAllBelow<ViewModel>(Inactive::Include)) {
        const engine::MethodInfo* const method = viewModel->Type().FindMethod(methodName);
        // View models without a method of that name are passed over, so a message need not suit
        // them all.
        if (method) method->Invoke(*viewModel, arguments);
    }
}

// The search through the ancestors happens once for each name. Its result is kept even when
// nothing was found, so a miss is not searched for again, and an ancestor that gains the property
// later goes unnoticed.
std::optional<Value> ViewModel::ReadParentProperty(const std::string& name,
                                                   const engine::ValueType& type) {
    auto provider = std::ranges::find(_parentProperties, name, &ParentPropertyValueProvider::name);
    if (provider == _parentProperties.end()) {
        // The returned iterator must be used from here on, as inserting may invalidate the old
        // one.
        provider = _parentProperties.insert(provider, {name});
        for (ViewModel* host : FindAllAbove<ViewModel>()) {
            const engine::PropertyInfo* const property = host->Type().FindProperty(name);
            // An ancestor whose property has the right name but another type does not end the
            // search.
            if (!property || property->type != type) continue;
            *provider = {name, host, property};
            break;
        }
    }
    if (!provider->Host) return std::nullopt;
    try {
        return std::optional<Value>(std::in_place, provider->PropInfo->Get(*provider->Host));
    } catch (const std::exception& exception) {
        // A getter that throws is logged and then looks to the caller like a property that does
        // not exist.
        engine::Log::Error("Failed to get parent ViewModel property: {}", exception.what());
        return std::nullopt;
    }
}

} // namespace Zelkova
