/*
 * Ties widgets to view model members found by name, and moves values, commands and triggers
 * between them. A property binding binds on its first frame: the search fills the getter and
 * setter, the first value is read, and then it subscribes. Later changes enter through
 * HandlePropertyChanged and end in ReceiveValue, while SendValue goes the other way. A command
 * binding keeps a view model and a method, and calls nothing while either is null. Both keep
 * pointers that describe a class and not an instance, which is why Rebind can move them to another
 * view model of the same class.
 */
#include "game/velagui/bindings/Binding.h"

#include "engine/core/Log.h"
#include "engine/scene/reflection/TypeBuilder.h"

namespace Zelkova {

using engine::Inactive;
using engine::MethodInfo;
using engine::Value;
namespace Log = engine::Log;

namespace {

/// Stands in for none and for text that does not parse, where `type` has a zero.
Value WithFallback(const Value& value, const engine::ValueType& type) {
    using Kind = Value::Kind;
    const bool isUnusable = value.IsNone() || (value.IsText() && !value.ConvertedTo(type));
    if (!isUnusable) return value;
    // A missing date becomes the current time, but text that is no date becomes the earliest one,
    // so the two cases stay distinct.
    if (type.kind == Kind::Date) {
        return value.IsNone() ? engine::DateTime::Now() : engine::DateTime::Earliest();
    }
    if (type.kind == Kind::Span) return engine::TimeSpan();
    // Relies on the numeric kinds standing together in the enum, from Byte to Double. Text that
    // does not parse is sent as 0 to a Double parameter; for a kind not handled here the value
    // goes on unchanged.
    const bool isNumber = type.kind >= Kind::Byte && type.kind <= Kind::Double;
    return isNumber || type.kind == Kind::Bool ? Value(0) : value;
}

// The count is compared before back() is reached, so with the counts passed here, 1 and 2, the
// list is not empty by then.
bool TakesTagLast(const MethodInfo* method, std::size_t parameterCount) {
    return method && method->parameters.size() == parameterCount &&
           method->parameters.back().IsAny();
}

void WarnOfNoViewModel(const engine::Component& binding) {
    Log::Warning("Binding is not under a ViewModel, so won't have any effect ({})",
                 binding.Object().Path());
}

} // namespace

bool IsTruthy(const Value& value) {
    if (const auto flag = value.Exactly<bool>()) return *flag;
    // Only the length of a text counts, so the text "false" is true.
    if (value.IsText()) return !value.ToText().empty();
    return value.IsSequence() ? !value.Items().empty() : !value.IsNone();
}

void PropertyBinding::Describe(engine::TypeBuilder<PropertyBinding>& type) {
    type.Setting("propertyName", &PropertyBinding::_propertyName)
        .Setting("receiveDelaySeconds", &PropertyBinding::_receiveDelaySeconds);
}

void PropertyBinding::OnFirstFrame() {
    if (_propertyName.empty()) {
        Log::Warning("Binding has no property name set, so will be ignored ({})", Object().Path());
        return;
    }
    Bind(false);
}

void PropertyBinding::OnDestroyed() {
    if (_viewModel) _viewModel->RemoveOnPropertyChangedListener(this);
}

// A full bind keeps a view model that is already set: nothing is matched or subscribed again, and
// just OnBound runs. A seek clears it first and stops at the first match, which also replaces the
// getter and setter.
ViewModel* PropertyBinding::Bind(bool seekOnly) {
    if (seekOnly) _viewModel = nullptr;
    // Shared by all candidates of one search, so that a half pair found on one view model still
    // counts on those after it.
    bool wantsMethods = false;
    for (ViewModel* candidate : FindAllAbove<ViewModel>(Inactive::Include)) {
        if (_viewModel || !Match(*candidate, wantsMethods)) continue;
        // Must be set before FirstNotify, which reads from the view model and subscribes to it
        // without a null check.
        _viewModel = candidate;
        FirstNotify(seekOnly, _propInfo ? BindType::Property : BindType::Methods);
        if (seekOnly) break;
    }

    if (!_viewModel) {
        WarnOfNoMatch();
    } else if (!seekOnly) {
        OnBound();
    }
    return _viewModel;
}

void PropertyBinding::FirstNotify(bool seekOnly, BindType bindType) {
    OnPreFirstNotify(seekOnly);
    if (seekOnly) return;
    _bindType = bindType;
    // The first value takes the same path as later ones, so the receive delay holds for it too.
    HandlePropertyChanged(_propertyName, ReadValue());
    // Only now: a change raised during the first read is not received.
    Subscribe();
}

bool PropertyBinding::Match(ViewModel& candidate, bool& wantsMethods) {
    // With a tag, the pair of methods is tried first. If the class has neither method, a plain
    // property of that name will still do.
    if (!_bindingTag.IsNone() && MatchMethods(candidate.Type(), wantsMethods)) return true;
    const auto* const property =
        wantsMethods ? nullptr : candidate.Type().FindProperty(_propertyName);
    if (!property) return false;
    _propInfo = property;
    _getter = &property->getter;
    // Null for a read-only property, which makes SendValue return without writing.
    _setter = property->setter ? &*property->setter : nullptr;
    return true;
}

// The getter is required and the setter is optional. For the name Level, int GetLevel(Value) fits
// alone or with SetLevel(int, Value); if the getter returned float beside that setter, the match
// would fail and wantsMethods would stay true.
bool PropertyBinding::MatchMethods(const engine::TypeInfo& type, bool& wantsMethods) {
    const MethodInfo* setter = type.FindMethod("Set" + _propertyName);
    if (!TakesTagLast(setter, 2)) setter = nullptr;
    // Half a pair rules out plain properties for the rest of the search.
    wantsMethods |= setter != nullptr;

    const MethodInfo* const getter = type.FindMethod("Get" + _propertyName);
    if (!TakesTagLast(getter, 1) || (setter && setter->parameters[0] != getter->returnType)) {
        Log::Warning("Binding tag is set, but no method <i>{} Get{}(object)</i> was found on the "
                     "ViewModel",
                     setter ? setter->parameters[0].Name() : "", _propertyName);
        return false;
    }
    // A null property is what sends ReadValue and SendValue through the methods, and what makes
    // Bind report BindType::Methods.
    _propInfo = nullptr;
    _getter = getter;
    _setter = setter;
    return true;
}

void PropertyBinding::WarnOfNoMatch() const {
    const std::string wanted =
        _bindingTag.IsNone()
            ? fmt::format("a public property called <i>{}</i>", _propertyName)
            : fmt::format("public methods <i>Get{0}(...)</i> and <i>Set{0}</i>", _propertyName);
    Log::Warning(
        "No suitable ViewModel was found for binding; a ViewModel with {} should be on this "
        "binding's object or on one of its parents ({})",
        wanted, Object().Path());
}

// The getter and setter are kept, so the new view model must be of the class that was matched. The
// old subscription goes first, because OnDestroyed removes the listener from the current view
// model alone.
void PropertyBinding::SetViewModel(ViewModel& viewModel) {
    if (_viewModel) _viewModel->RemoveOnPropertyChangedListener(this);
    _viewModel = &viewModel;
    Subscribe();
}

void PropertyBinding::Subscribe() {
    // The listener is registered under this binding's address and captures it, so it has to be
    // removed before the binding goes away.
    _viewModel->AddOnPropertyChangedListener(
        this,
        [this](std::string_view name, const Value& value) { HandlePropertyChanged(name, value); });
}

Value PropertyBinding::ReadValue() const {
    if (_propInfo) return _propInfo->Get(*_viewModel);
    return _getter->Invoke(*_viewModel, {_bindingTag});
}

void PropertyBinding::SendValue(const Value& value) {
    if (!_viewModel || !_setter) return;
    // The first parameter is the value in both forms; the tag comes second. Only unusable values
    // are replaced here, so text that does parse is passed on as text.
    const Value converted = WithFallback(value, _setter->parameters.front());
    if (_propInfo) {
        _propInfo->Set(*_viewModel, converted);
    } else {
        _setter->Invoke(*_viewModel, {converted, _bindingTag});
    }
}

// None gives T(), which is 0 or false. A failed conversion gives an empty optional, so the caller
// can leave its widget as it was.
template <class T>
std::optional<T> PropertyBinding::ConvertReceived(const Value& value) const {
    const std::optional<T> converted = value.IsNone() ? std::optional(T()) : value.To<T>();
    if (!converted) {
        Log::Error("{} cannot show \"{}\" of {} ({})", Type().name, value.ToText(), _propertyName,
                   Object().Path());
    }
    return converted;
}

std::optional<float> PropertyBinding::ToNumber(const Value& value) const {
    return ConvertReceived<float>(value);
}

std::optional<bool> PropertyBinding::ToBool(const Value& value) const {
    return ConvertReceived<bool>(value);
}

void PropertyBinding::HandlePropertyChanged(std::string_view name, const Value& value) {
    // An empty name means that any property may have changed, so it passes the filter. A binding
    // to Score ignores a change of Level.
    if (!name.empty() && name != _propertyName) return;
    if (_receiveDelaySeconds > 0.0f && Object().IsActiveInHierarchy()) {
        // The name is copied because the view may no longer be valid when the delay is over. Each
        // change waits in its own routine, so a later one does not cancel an earlier one.
        StartRoutine(ProcessLater(std::string(name), value));
    } else {
        ProcessPropertyChanged(name, value);
    }
}

void PropertyBinding::ProcessPropertyChanged(std::string_view name, const Value& value) {
    if (!name.empty()) {
        ReceiveValue(value);
    } else if (_viewModel && _bindType != BindType::None) {
        ReceiveValue(ReadValue());
    }
}

// Takes its arguments by value, since the caller's may be gone by the time the routine resumes.
engine::Routine PropertyBinding::ProcessLater(std::string name, Value value) {
    co_await engine::Seconds(_receiveDelaySeconds);
    ProcessPropertyChanged(name, value);
}

void CommandBinding::Describe(engine::TypeBuilder<CommandBinding>& type) {
    type.Setting("methodName", &CommandBinding::_methodName)
        .Setting("bindingTag", &CommandBinding::_bindingTag)
        .Setting("routeCommandDown", &CommandBinding::_routeCommandDown)
        .Setting("dynamicBinding", &CommandBinding::_dynamicBinding);
}

void CommandBinding::OnFirstFrame() {
    if (_methodName.empty()) {
        Log::Warning("CommandBinding has no method name set, so will be ignored ({})",
                     Object().Path());
    } else if (!_dynamicBinding) {
        Bind(false);
    }
}

ViewModel* CommandBinding::Bind(bool seekOnly) {
    // Cleared first, so that after a failed search Invoke has no stale method to call.
    _method = nullptr;
    if (_routeCommandDown) {
        BindDownward(seekOnly);
    } else {
        BindUpward(seekOnly);
    }
    if (seekOnly && !_method) _viewModel = nullptr;
    return _viewModel;
}

// On failure the method is null and the view model is left as it was; the callers depend on both.
bool CommandBinding::BindToFirstOf(const std::vector<ViewModel*>& candidates) {
    for (ViewModel* candidate : candidates) {
        _method = candidate->Type().FindMethod(_methodName);
        if (!_method) continue;
        _viewModel = candidate;
        return true;
    }
    return false;
}

void CommandBinding::BindUpward(bool isQuiet) {
    const std::vector<ViewModel*> candidates = FindAllAbove<ViewModel>(Inactive::Include);
    if (BindToFirstOf(candidates) || isQuiet) return;
    if (candidates.empty()) return WarnOfNoViewModel(*this);

    // Keeps the last candidate although it lacks the method: BoundViewModel then returns it, while
    // Invoke still does nothing.
    _viewModel = candidates.back();
    Log::Warning("Binding did not find a method <i>{}</i> to bind to on <i>{}</i> ({})",
                 _methodName, _viewModel->Type().name, Object().Path());
}

void CommandBinding::BindDownward(bool isQuiet) {
    ViewModel* const root = FindAbove<ViewModel>();
    if (!root) {
        if (!isQuiet) WarnOfNoViewModel(*this);
        return;
    }
    std::vector<ViewModel*> candidates = root->FindAllBelow<ViewModel>(Inactive::Include);
    // The root serves just as the start of the search; its own methods are not candidates.
    std::erase(candidates, root);
    // A view model left from an earlier bind suppresses the warning.
    if (BindToFirstOf(candidates) || _viewModel || isQuiet) return;
    Log::Warning("Binding couldn't find a ViewModel with a method <i>{}</i> while searching "
                 "downward, so won't have any effect ({})",
                 _methodName, Object().Path());
}

void CommandBinding::Invoke(const Value& customArg) {
    if (_dynamicBinding) Bind(false);
    if (!_viewModel || !_method) return;

    // The order is the custom argument, then the tag, then a component of this object. If the
    // method takes one number and no component suits it, ArgumentOn gives none and WithFallback
    // turns that into 0.
    if (customArg.IsNone() && _bindingTag.empty()) {
        const engine::ValueType* const type = ArgumentType();
        if (!type) return void(_method->Invoke(*_viewModel));
        const Value argument = WithFallback(ArgumentOn(Object()), *type);
        return void(_method->Invoke(*_viewModel, std::vector<Value>(1, argument)));
    }
    // Of several methods of that name, the argument picks one.
    const Value argument = customArg.IsNone() ? Value(_bindingTag) : customArg;
    // If no method of that name suits the argument, the one found by Bind is called with it.
    const MethodInfo* const method = _viewModel->Type().FindMethodFor(_methodName, argument);
    (method ? method : _method)->Invoke(*_viewModel, std::vector<Value>(1, argument));
}

const engine::ValueType* CommandBinding::ArgumentType() const {
    return _method && _method->parameters.size() == 1 ? &_method->parameters.front() : nullptr;
}

Value CommandBinding::ArgumentOn(const engine::SceneObject& object) const {
    const engine::ValueType* const type = ArgumentType();
    if (!type || !type->accepts) return {};
    // The first component that the type accepts wins, in the order that FindAll lists them.
    for (engine::Component* component : object.FindAll<engine::Component>()) {
        if (type->accepts(*component)) return component;
    }
    return {};
}

void TriggerBinding::Describe(engine::TypeBuilder<TriggerBinding>& type) {
    type.Setting("bindingTag", &TriggerBinding::_bindingTag)
        .Setting("delaySeconds", &TriggerBinding::_delaySeconds);
}

void TriggerBinding::Fire(const Value& data) {
    if (_delaySeconds > 0.0f && Object().IsActiveInHierarchy()) {
        StartRoutine(FireDelayed(data));
    } else {
        OnTriggerRaised(data);
    }
}

// Holds its own copy of the data across the wait. The object's active state is not looked at again
// before the trigger is raised.
engine::Routine TriggerBinding::FireDelayed(Value data) {
    co_await engine::Seconds(_delaySeconds);
    OnTriggerRaised(data);
}

void BindingsCollector::Rebind(ViewModel& viewModel) {
    const auto rebind = [&]<class Binding>(std::vector<engine::Ref<Binding>>& bindings) {
        // The lists are filled on the first call alone, so bindings added below this object later
        // are not rebound.
        if (!_hasCollected) {
            std::ranges::copy(FindAllBelow<Binding>(Inactive::Include),
                              std::back_inserter(bindings));
        }
        for (Binding* binding : bindings) {
            const ViewModel* const bound = binding ? binding->BoundViewModel() : nullptr;
            // Compares the exact classes, so a derived view model does not count. A binding that
            // is unbound now is skipped but stays in the list for the next call.
            if (bound && typeid(*bound) == typeid(viewModel)) binding->SetViewModel(viewModel);
        }
    };
    rebind(_propertyBindings);
    rebind(_commandBindings);
    // Set after both calls, because each of them reads it to decide whether to fill its own list.
    _hasCollected = true;
}

} // namespace Zelkova
