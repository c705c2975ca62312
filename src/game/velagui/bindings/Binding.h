#pragma once

#include "game/velagui/ViewModel.h"

namespace Zelkova {

/// None, false, the empty text and the empty sequence are false; all else is true, even 0.
bool IsTruthy(const engine::Value& value);

/// Connects a widget to a member of a view model, found by name.
class IBinding {
public:
    virtual ~IBinding() = default;
    /// Returns the view model that it serves. With `seekOnly` it finds it but does not connect.
    virtual ViewModel* Bind(bool seekOnly) = 0;
};

/// Mirrors a property of the nearest view model that has it. With a tag it prefers the methods
/// `Get<Name>(Value tag)` and `Set<Name>(value, Value tag)`.
class PropertyBinding : public engine::Component, public IBinding {
public:
    /// How the value is reached: through the `Get<Name>`/`Set<Name>` pair, or the property.
    enum class BindType { None, Methods, Property };

    static void Describe(engine::TypeBuilder<PropertyBinding>& type);

    ViewModel* Bind(bool seekOnly) override;
    /// A two-way binding sends what its widget holds.
    virtual void CommitChanges() {}

    ViewModel* BoundViewModel() const { return _viewModel; }
    /// Moves it to another view model of the same class, without reading from that.
    void SetViewModel(ViewModel& viewModel);
    void SetBindingTag(engine::Value tag) { _bindingTag = std::move(tag); }
    /// The bound property; none while unbound or bound through the pair of methods.
    const engine::PropertyInfo* TargetPropertyInfo() const { return _propInfo; }

protected:
    void OnFirstFrame() override;
    void OnDestroyed() override;
    /// At every match, before the first value.
    virtual void OnPreFirstNotify(bool /*seekOnly*/) {}
    virtual void OnBound() {}
    virtual void ReceiveValue(const engine::Value& /*value*/) {}
    /// Converts a widget's value and writes it. Text that does not parse is sent as zero.
    void SendValue(const engine::Value& value);

    const std::string& PropertyName() const { return _propertyName; }
    /// The type of the bound value; only while bound.
    const engine::ValueType& DataType() const { return _getter->returnType; }
    /// The value as a number, with none as 0. One that does not convert is logged.
    std::optional<float> ToNumber(const engine::Value& value) const;
    std::optional<bool> ToBool(const engine::Value& value) const;

private:
    void FirstNotify(bool seekOnly, BindType bindType);
    bool Match(ViewModel& candidate, bool& wantsMethods);
    bool MatchMethods(const engine::TypeInfo& type, bool& wantsMethods);
    void WarnOfNoMatch() const;
    void Subscribe();
    engine::Value ReadValue() const;
    template <class T>
    std::optional<T> ConvertReceived(const engine::Value& value) const;
    void HandlePropertyChanged(std::string_view name, const engine::Value& value);
    void ProcessPropertyChanged(std::string_view name, const engine::Value& value);
    engine::Routine ProcessLater(std::string name, engine::Value value);

    std::string _propertyName;
    float _receiveDelaySeconds = 0.0f;

    engine::Value _bindingTag;
    engine::Ref<ViewModel> _viewModel;
    BindType _bindType = BindType::None;
    const engine::PropertyInfo* _propInfo = nullptr;
    /// The two sides of the property, or the pair of methods that take the tag as well.
    const engine::MethodInfo* _getter = nullptr;
    const engine::MethodInfo* _setter = nullptr;
};

/// Calls a method of a view model when its widget is used.
class CommandBinding : public engine::Component, public IBinding {
public:
    static void Describe(engine::TypeBuilder<CommandBinding>& type);

    ViewModel* Bind(bool seekOnly) final;
    ViewModel* BoundViewModel() const { return _viewModel; }
    /// To another view model of the same class.
    void SetViewModel(ViewModel& viewModel) { _viewModel = &viewModel; }
    /// The type of the method's parameter when it takes exactly one; none otherwise.
    const engine::ValueType* ArgumentType() const;

protected:
    void OnFirstFrame() override;
    /// Without an argument it passes the tag, or else the component that the method asks for.
    virtual void Invoke(const engine::Value& customArg);
    /// The component of `object` that suits the method's only parameter, or none.
    engine::Value ArgumentOn(const engine::SceneObject& object) const;

private:
    bool BindToFirstOf(const std::vector<ViewModel*>& candidates);
    void BindUpward(bool isQuiet);
    void BindDownward(bool isQuiet);

    std::string _methodName;
    std::string _bindingTag;
    bool _routeCommandDown = false;
    bool _dynamicBinding = false;

    engine::Ref<ViewModel> _viewModel;
    const engine::MethodInfo* _method = nullptr;
};

/// Reacts when a view model on or above its object raises its tag.
class TriggerBinding : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<TriggerBinding>& type);

    const std::string& BindingTag() const { return _bindingTag; }
    /// While its object is inactive there is no delay.
    void Fire(const engine::Value& data);

protected:
    virtual void OnTriggerRaised(const engine::Value& data) = 0;

private:
    engine::Routine FireDelayed(engine::Value data);

    std::string _bindingTag;
    float _delaySeconds = 0.0f;
};

/// Remembers the bindings of pooled content, which passes from one view model to another.
class BindingsCollector : public engine::Component {
public:
    /// Points those that serve a view model of the same class at `viewModel`.
    void Rebind(ViewModel& viewModel);

private:
    bool _hasCollected = false;
    std::vector<engine::Ref<PropertyBinding>> _propertyBindings;
    std::vector<engine::Ref<CommandBinding>> _commandBindings;
};

} // namespace Zelkova
