#pragma once

// Bindings that keep a row under their own object for each element of a sequence.

#include "game/velagui/bindings/Binding.h"

namespace Zelkova {

/// Tells which elements count as the same row. A view model may offer one as "<property>Comparer".
class ElementComparer : public engine::Reflected {
public:
    virtual bool Equals(const engine::Value& a, const engine::Value& b) const = 0;
};

/// Makes rows for new elements and removes those whose elements have left; the others keep theirs.
class CollectionBinding : public PropertyBinding {
public:
    static void Describe(engine::TypeBuilder<CollectionBinding>& type);

protected:
    void OnFirstFrame() override;
    void OnActivated() override;
    void OnDeactivated() override { _isHandlingNewValue = false; }
    void ReceiveValue(const engine::Value& value) override;

    virtual const engine::Template* ItemTemplate(const engine::Value& /*element*/) const {
        return _itemTemplate.get();
    }
    virtual void SetParent(engine::SceneObject& row, const engine::Value& element);
    /// One pass. It waits for any that is running.
    virtual engine::Routine HandleNewValue(engine::Value sequence);
    virtual void ServicePendingData();

    /// Keeps a sequence for `ServicePendingData`; anything else is logged. Returns whether it did.
    bool HoldBack(const engine::Value& value);
    bool HasPendingValue() const { return _pendingValue.has_value(); }

private:
    struct Item {
        engine::Value element;
        engine::Ref<engine::SceneObject> row;
    };

    static engine::Routine DestroyAfterTransition(engine::Ref<ViewModel> viewModel);

    void SeekComparer();
    bool AreSame(const engine::Value& a, const engine::Value& b) const;
    engine::SceneObject* FindRow(const engine::Value& element) const;
    /// Returns the last view model that was sent out by segue.
    ViewModel* RemoveObsoleteRows(const engine::Value::Sequence& elements);
    engine::SceneObject& MakeRow(const engine::Value& element);
    void LinkRows() const;

    engine::TemplatePtr _itemTemplate;
    bool _segueObsoleteItems = false;
    bool _segueNewItems = false;
    bool _segueNewItemsOnlyAddedLater = false;
    bool _onlyFirstActive = false;
    bool _insertNewItemsBeforeEnd = false;
    bool _setChildBindingTags = false;
    int _maxItemsToInstantiatePerFrame = 0;

    std::vector<Item> _items;
    engine::Value _itemsComparer;
    bool _hasSoughtItemsComparer = false;
    std::optional<engine::Value> _pendingValue;
    bool _hasStarted = false;
    bool _isHandlingNewValue = false;
    bool _isFirstBind = true;
};

/// Applies a new sequence only once no view model around it is in a segue.
class SegueCompleteCollectionBinding : public CollectionBinding {
protected:
    virtual engine::Routine WaitForTransition();

private:
    void OnActivated() override;
    void ReceiveValue(const engine::Value& value) override;
    void ServicePendingData() override;

    bool _waitingForTransition = false;
};

/// Fills the rows that its object was authored with, and hides those left over. Elements beyond the
/// last row are not shown.
class StaticCollectionBinding : public PropertyBinding {
    void ReceiveValue(const engine::Value& value) override;
};

} // namespace Zelkova
