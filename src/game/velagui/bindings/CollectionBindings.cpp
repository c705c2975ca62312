/*
 * Turns a bound sequence into rows under the binding's object. A received sequence is first held
 * as pending, and ServicePendingData starts a pass over it once the object is active. The pass,
 * HandleNewValue, removes rows whose elements have left, makes or reuses a row for each remaining
 * element, and finally links the rows' view models. It can span several frames, so a flag keeps
 * passes from overlapping. The segue variant delays the start of a pass, and the static one fills
 * existing rows without any pass.
 */
#include "game/velagui/bindings/CollectionBindings.h"

#include "engine/core/Log.h"
#include "engine/scene/reflection/TypeBuilder.h"
#include "game/velagui/VelaApplication.h"

namespace Zelkova {

using namespace engine;

namespace {

bool ExpectSequence(const Value& value) {
    if (!value.IsSequence()) {
        Log::Warning(
            "CollectionBinding is bound to a property that isn't enumerable and will be ignored");
    }
    return value.IsSequence();
}

} // namespace

void CollectionBinding::Describe(TypeBuilder<CollectionBinding>& type) {
    type.Extends<PropertyBinding>()
        .Setting("itemTemplate", &CollectionBinding::_itemTemplate)
        .Setting("segueObsoleteItems", &CollectionBinding::_segueObsoleteItems)
        .Setting("segueNewItems", &CollectionBinding::_segueNewItems)
        .Setting("segueNewItemsOnlyAddedLater", &CollectionBinding::_segueNewItemsOnlyAddedLater)
        .Setting("onlyFirstActive", &CollectionBinding::_onlyFirstActive)
        .Setting("insertNewItemsBeforeEnd", &CollectionBinding::_insertNewItemsBeforeEnd)
        .Setting("setChildBindingTags", &CollectionBinding::_setChildBindingTags)
        .Setting("maxItemsToInstantiatePerFrame",
                 &CollectionBinding::_maxItemsToInstantiatePerFrame);
}

void CollectionBinding::OnFirstFrame() {
    // Binding may deliver the first value within this call. If it was held back, the last line of
    // this method picks it up.
    PropertyBinding::OnFirstFrame();
    // The template is asked for with a none element here and at the start of a pass, so an
    // override must cope with that.
    if (!ItemTemplate({}))
        Log::Warning("CollectionBinding has no item template and will do nothing");
    _hasStarted = true;
    ServicePendingData();
}

void CollectionBinding::OnActivated() {
    if (_hasStarted) ServicePendingData();
}

void CollectionBinding::ReceiveValue(const Value& value) {
    // While the binding is inactive the value stays pending, and OnActivated applies it.
    if (HoldBack(value) && IsActiveAndEnabled()) ServicePendingData();
}

void CollectionBinding::SetParent(SceneObject& row, const Value&) {
    row.SetParent(&Object(), Keep::LocalPose);
}

Routine CollectionBinding::HandleNewValue(Value sequence) {
    co_await While([&] { return _isHandlingNewValue; });
    // Returns before the flag is set; otherwise a binding without a template would block its later
    // passes.
    if (!ItemTemplate({})) co_return;
    _isHandlingNewValue = true;
    SeekComparer();
    // Decided before obsolete rows are removed, while _items still shows whether there were rows.
    // With segueNewItemsOnlyAddedLater, a first fill of a and b appears without a segue, but
    // replacing both by c does segue c.
    const bool seguesNewRows = _segueNewItems && !(_segueNewItemsOnlyAddedLater && _items.empty());

    // Null when no row left by segue. Otherwise new rows wait until the last one sent out has
    // finished or is gone.
    if (const Ref<ViewModel> leaving = RemoveObsoleteRows(sequence.Items())) {
        co_await NextFrame();
        co_await While([&] { return leaving && leaving->IsTransitioning(); });
    }

    const bool hasCap = _maxItemsToInstantiatePerFrame > 0;
    int madeThisFrame = 0;
    int nextTag = 0;
    for (const Value& element : sequence.Items()) {
        if (element.IsNone()) continue;
        // Equal elements share a row: for a, a the second finds the row made for the first.
        SceneObject* row = FindRow(element);
        const bool isNew = !row;
        // With a cap of 3, the fourth new row waits for the next frame. Reused rows do not count.
        if (isNew && hasCap && ++madeThisFrame > _maxItemsToInstantiatePerFrame) {
            madeThisFrame = 0;
            co_await NextFrame();
        }
        if (isNew) {
            row = &MakeRow(element);
        } else if (!hasCap && !_insertNewItemsBeforeEnd) {
            // Moving each kept row to the end in turn gives the order of the sequence: rows a, b
            // with the sequence b, a become b, a.
            row->SetSiblingIndex(Object().ChildCount());
        }

        if (auto* viewModel = row->Find<ViewModel>()) {
            // Kept rows get the element too, as a comparer may call two elements the same although
            // their contents differ.
            viewModel->SetData(element);
            if (isNew && seguesNewRows) viewModel->Transition();
        }
        if (!_setChildBindingTags) continue;
        for (PropertyBinding* binding : row->FindAllBelow<PropertyBinding>()) {
            // Numbers run on across rows: with two bindings in each row, the first row gets 0 and
            // 1, the second 2 and 3.
            binding->SetBindingTag(nextTag++);
        }
    }

    LinkRows();
    _isFirstBind = _isHandlingNewValue = false;
}

void CollectionBinding::ServicePendingData() {
    // Emptied as the pass starts, so a further call does not apply the same sequence twice.
    if (_pendingValue) StartRoutine(HandleNewValue(*std::exchange(_pendingValue, std::nullopt)));
}

bool CollectionBinding::HoldBack(const Value& value) {
    if (!ExpectSequence(value)) return false;
    // Replaces a value still waiting, so of several changes while inactive just the newest is
    // applied.
    _pendingValue.emplace(value);
    return true;
}

// Uses nothing of the binding, so it can run on the application and outlast the binding.
Routine CollectionBinding::DestroyAfterTransition(Ref<ViewModel> viewModel) {
    co_await While([&] { return viewModel && viewModel->IsTransitioning(); });
    co_await NextFrame();
    if (viewModel) viewModel->DestroyView();
}

void CollectionBinding::SeekComparer() {
    ViewModel* const owner = BoundViewModel();
    if (std::exchange(_hasSoughtItemsComparer, true) || !owner) return;
    // For a property named Items this looks for ItemsComparer. It is read once, so a comparer
    // assigned later is not noticed.
    const PropertyInfo* const property = owner->Type().FindProperty(PropertyName() + "Comparer");
    if (property) _itemsComparer = property->Get(*owner);
}

bool CollectionBinding::AreSame(const Value& a, const Value& b) const {
    const auto* const comparer = _itemsComparer.AsObject<ElementComparer>();
    return comparer ? comparer->Equals(a, b) : a == b;
}

SceneObject* CollectionBinding::FindRow(const Value& element) const {
    for (const Item& item : _items) {
        if (item.row && AreSame(item.element, element)) return item.row;
    }
    return nullptr;
}

ViewModel* CollectionBinding::RemoveObsoleteRows(const Value::Sequence& elements) {
    std::vector<SceneObject*> obsolete;
    // Also drops entries whose row no longer exists, so that the pass makes a new row for such an
    // element. The list is complete before any row is destroyed or sent out.
    std::erase_if(_items, [&](const Item& item) {
        const auto isSame = [&](const Value& each) {
            return !each.IsNone() && AreSame(each, item.element);
        };
        if (item.row && std::ranges::any_of(elements, isSame)) return false;
        if (item.row) obsolete.push_back(item.row);
        return true;
    });

    ViewModel* lastSentOut = nullptr;
    for (SceneObject* row : obsolete) {
        auto* const viewModel = row->Find<ViewModel>();
        if (!viewModel) {
            Destroy(*row);
        } else if (!_segueObsoleteItems || !Object().IsActiveInHierarchy()) {
            viewModel->DestroyView();
        } else {
            lastSentOut = viewModel;
            viewModel->SetCullAgainst(nullptr);
            viewModel->TransitionOut();
            VelaApplication::Instance().StartApplicationRoutine(DestroyAfterTransition(viewModel));
        }
    }
    return lastSentOut;
}

SceneObject& CollectionBinding::MakeRow(const Value& element) {
    SceneObject& row = Instantiate(*ItemTemplate(element), &Object());
    SetParent(row, element);
    // With three children already there, the new row is the fourth and moves to index 2, which
    // keeps the old last child at the end.
    if (_insertNewItemsBeforeEnd) row.SetSiblingIndex(Object().ChildCount() - 2);
    _items.push_back({element, &row});
    // In the first pass the first row is active and the others are not. Rows of later passes keep
    // the state of their template.
    if (_onlyFirstActive && _isFirstBind) row.SetActive(_items.size() == 1);
    return row;
}

void CollectionBinding::LinkRows() const {
    std::vector<ViewModel*> rows;
    for (const SceneObject* child : Object().Children()) {
        // A child without a view model adds a null, so its neighbours are not linked across it.
        if (!child->IsBeingDestroyed()) rows.push_back(child->Find<ViewModel>());
    }
    for (std::size_t index = 1; index < rows.size(); ++index) {
        if (rows[index]) rows[index]->SetPreviousViewModel(rows[index - 1]);
        if (rows[index - 1]) rows[index - 1]->SetNextViewModel(rows[index]);
    }
}

Routine SegueCompleteCollectionBinding::WaitForTransition() {
    const Ref<ViewModel> viewModel = FindAbove<ViewModel>();
    _waitingForTransition = true;
    co_await While([&] { return viewModel && viewModel->IsTransitioningInHierarchy(); });
    // Must be cleared before the call below, which would otherwise return at once.
    _waitingForTransition = false;
    ServicePendingData();
}

void SegueCompleteCollectionBinding::OnActivated() {
    if (HasPendingValue()) StartRoutine(WaitForTransition());
}

void SegueCompleteCollectionBinding::ReceiveValue(const Value& value) {
    if (HoldBack(value) && IsActiveAndEnabled()) StartRoutine(WaitForTransition());
}

void SegueCompleteCollectionBinding::ServicePendingData() {
    // The base's OnFirstFrame calls this as well, so the wait has to be checked here and not just
    // in ReceiveValue.
    if (!_waitingForTransition) CollectionBinding::ServicePendingData();
}

void StaticCollectionBinding::ReceiveValue(const Value& value) {
    if (!ExpectSequence(value)) return;
    const Value::Sequence elements = value.Items();
    const std::vector<SceneObject*> rows = Object().Children();
    for (std::size_t index = 0; index < rows.size(); ++index) {
        // With three rows and two elements, the third row is hidden and keeps its old data.
        rows[index]->SetActive(index < elements.size());
        auto* const viewModel = rows[index]->Find<ViewModel>();
        if (viewModel && index < elements.size()) viewModel->SetData(elements[index]);
    }
}

} // namespace Zelkova
