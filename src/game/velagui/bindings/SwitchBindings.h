#pragma once

// Bindings that switch something of their own object on or off.

#include "game/velagui/bindings/Binding.h"

namespace Zelkova {

/// Reads any value by its truthiness, perhaps inverted.
class BoolBinding : public PropertyBinding {
public:
    static void Describe(engine::TypeBuilder<BoolBinding>& type);

protected:
    BoolBinding() = default;

    virtual bool ConvertValue(const engine::Value& value) const {
        return IsTruthy(value) != _inverse;
    }
    /// The value converted, unless it is the same as the one before.
    std::optional<bool> TakeChange(const engine::Value& value);

private:
    bool _inverse = false;
    std::optional<bool> _previousValue;
};

/// Applies each change after its delay, unless a later one has overtaken it.
class DelayedBoolBinding : public BoolBinding {
public:
    static void Describe(engine::TypeBuilder<DelayedBoolBinding>& type);

protected:
    virtual void Apply(bool value) = 0;

private:
    void ReceiveValue(const engine::Value& value) final;
    static engine::Routine ApplyLater(engine::Ref<DelayedBoolBinding> self, bool value,
                                      float delay);

    float _activateDelaySeconds = 0.0f;
    float _deactivateDelaySeconds = 0.0f;
    engine::RoutineHandle _pendingChange;
};

/// Activates its object, outright or by the segue of the object's view model. The first value
/// never takes a segue.
class ActiveBinding : public DelayedBoolBinding {
public:
    static void Describe(engine::TypeBuilder<ActiveBinding>& type);

    bool UseSegues() const { return _useSegues; }
    void EnableSegues() { _useSegues = true; }
    void DisableSegues() { _useSegues = false; }

private:
    void OnFirstFrame() override;
    void Apply(bool value) override;

    bool _useSegues = false;
    bool _onlySegueOut = false;
    bool _onlySegueIn = false;
    engine::Ref<ViewModel> _targetViewModel;
};

/// Fades its object's canvas group in or out.
class VisibleBinding : public DelayedBoolBinding {
public:
    static void Describe(engine::TypeBuilder<VisibleBinding>& type);

private:
    void Apply(bool value) override;

    float _fadeTimeSeconds = 0.0f;
};

/// Moves its rectangle's anchors while the value is true.
class AnchorBoolBinding : public BoolBinding {
public:
    static void Describe(engine::TypeBuilder<AnchorBoolBinding>& type);

private:
    void OnCreated() override;
    void ReceiveValue(const engine::Value& value) override;

    engine::Vec2 _anchorMinWhenTrue{};
    engine::Vec2 _anchorMaxWhenTrue{};
    engine::Vec2 _anchorMinWhenFalse{};
    engine::Vec2 _anchorMaxWhenFalse{};
};

/// Lets its scroll view move, on the axes that it was authored with.
class ScrollBinding : public BoolBinding {
    void OnFirstFrame() override;
    void ReceiveValue(const engine::Value& value) override;

    bool _initialHorizontal = false;
    bool _initialVertical = false;
};

/// Enables its object's control. It takes only bools.
class InteractiveBinding : public PropertyBinding {
public:
    static void Describe(engine::TypeBuilder<InteractiveBinding>& type);

private:
    void ReceiveValue(const engine::Value& value) override;

    bool _inverse = false;
};

/// Keeps its object active exactly while the nearest view model is in one of the listed states.
class StatesActiveBinding : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<StatesActiveBinding>& type);

private:
    void OnFirstFrame() override;
    void Update();

    std::vector<std::string> _activeOnStates;
    engine::Ref<ViewModel> _viewModel;
};

/// A marker without behaviour.
class StateActivation : public engine::Component {};

} // namespace Zelkova
