/*
 * Listens to one view model and keeps track of which expected messages, triggers and properties it
 * has announced. Constructing the object subscribes it; names are then added, the view model is
 * exercised, and IsFulfilled is asked. An announcement that comes before its name is added does
 * not count, so the order matters.
 */
#pragma once

#include "game/velagui/ViewModel.h"

#include <set>

namespace Zelkova {

/// Ticks off the names that a view model is expected to announce.
class ViewModelExpectations : public engine::Tracked, public IViewModelListener {
public:
    explicit ViewModelExpectations(ViewModel& viewModel) { viewModel.AddListener(*this); }

    void AddRaiseMessageToChildrenExpectation(const std::string& methodName) {
        _messages.Add(methodName);
    }
    void AddRaiseTriggerExpectation(const std::string& bindingTag) { _triggers.Add(bindingTag); }
    void AddRaisePropetyChangedExpectation(const std::string& propertyName) {
        _properties.Add(propertyName);
    }
    /// Expects every name again.
    void Reset();
    /// Reports nothing; `IsFulfilled` tells.
    void AssertFulfilled() const {}
    bool IsFulfilled() const;

    void OnRaiseMessageToChildViewModels(std::string_view methodName,
                                         const engine::Value&) override;
    void OnRaiseTrigger(std::string_view bindingTag, const engine::Value&) override;
    void OnRaisePropertyChanged(std::string_view propertyName, const engine::Value&) override;

private:
    // `outstanding` is a subset of `recorded`. As both are sets, a name added twice is met by one
    // announcement.
    struct Names {
        void Add(const std::string& name);

        std::set<std::string> recorded;
        std::set<std::string> outstanding;
    };

    Names _messages;
    Names _triggers;
    Names _properties;
};

} // namespace Zelkova
