/*
 * Shows a long sequence through a small set of rows that are recycled while scrolling. Binding
 * finds the source and fills the first window; scrolling then makes `HandleScroll` choose a
 * distance and `Shift` carry rows from one end to the other and request their new elements.
 * Throughout, `_sparseItems` stays in display order, and the row at position i stands for element
 * `_firstItemIndex` + i.
 */
#include "game/velagui/bindings/SparseCollectionBinding.h"

#include "engine/core/Log.h"
#include "engine/scene/reflection/TypeBuilder.h"
#include "engine/ui/layout/Layout.h"
#include "engine/ui/widgets/ScrollView.h"

namespace Zelkova {

using namespace engine;

namespace {

// Scroll positions, from 0 at the bottom, past which the window moves on.
constexpr float TailThreshold = 0.4f;
// Between the two thresholds the window rests, which keeps one shift from at once provoking its
// opposite.
constexpr float HeadThreshold = 0.6f;
constexpr int ShiftsPerPage = 3;

} // namespace

void SparseCollectionBinding::Describe(TypeBuilder<SparseCollectionBinding>& type) {
    type.Extends<PropertyBinding>()
        .Setting("itemTemplate", &SparseCollectionBinding::_itemTemplate)
        .Setting("pageSize", &SparseCollectionBinding::_pageSize)
        .Setting("scrollView", &SparseCollectionBinding::_scrollView);
}

void SparseCollectionBinding::OnFirstFrame() {
    PropertyBinding::OnFirstFrame();
    if (_pageSize == 0) {
        Log::Warning(
            "Please enter a value for pageSize on the inspector for this SparseCollectionBinding");
    }
    if (!_itemTemplate) Log::Warning("SparseCollectionBinding has no item template");
    if (_scrollView) _scrollView->Scrolled.Add(this, &SparseCollectionBinding::HandleScroll);
}

void SparseCollectionBinding::OnBound() {
    _source = dynamic_cast<ISparseCollectionViewModel*>(BoundViewModel());
    if (!_source) {
        return Log::Warning("SparseCollectionBinding is bound to a ViewModel that is not an "
                            "<i>ISparseCollectionViewModel</i>");
    }
    LoadInitialPage();
    BoundViewModel()->AddOnPropertyChangedListener(&_countListener,
                                                   [this](std::string_view name, const Value&) {
                                                       if (name == "Count") LoadInitialPage();
                                                   });
}

// Needs `_source`. Rows are added only where too few exist, and surplus ones are hidden for later
// use: with a page of 10 and 25 elements there are 20 rows, and if the count falls to 5, 15 of
// them are hidden. A changed count also takes the window back to element 0.
void SparseCollectionBinding::LoadInitialPage() {
    if (!_itemTemplate) return;
    const int count = std::min(2 * _pageSize, _source->Count());
    for (int index = static_cast<int>(_sparseItems.size()); index < count; ++index) {
        SceneObject& row = Instantiate(*_itemTemplate, &Object());
        row.SetName(fmt::format("{} ({})", row.Name(), index));
        row.SetLocalScale(Vec3(1.0f));
        _sparseItems.push_back({&row, index, row.Find<ViewModel>()});
    }

    _firstItemIndex = 0;
    for (int index = 0; index < std::ssize(_sparseItems); ++index) {
        _sparseItems[index].Item->SetActive(index < count);
        if (index < count) Request(_sparseItems[index], index);
    }
}

void SparseCollectionBinding::HandleScroll(Vec2 position) {
    if (!_source || _sparseItems.empty()) return;
    // In a grid the window moves by whole lines: a part of one would send every row shown on to
    // the next cell. The last line may then hold fewer rows than the others.
    const GridLayout* const grid = Find<GridLayout>();
    const int columns = grid ? grid->Columns() : 1;
    // Rounds up to full lines: with 4 columns, 10 rows become 12.
    const auto wholeLines = [columns](int rows) {
        return (rows + columns - 1) / columns * columns;
    };
    const int step = wholeLines(_pageSize / ShiftsPerPage);
    // Elements beyond the window's end. This can be negative, since a rounded shift may carry the
    // window past the last element.
    const int remaining =
        _source->Count() - _firstItemIndex - static_cast<int>(_sparseItems.size());
    if (position.y <= TailThreshold && remaining > 0) Shift(wholeLines(std::min(step, remaining)));
    if (position.y >= HeadThreshold && _firstItemIndex > 0) Shift(-std::min(step, _firstItemIndex));
}

// `shift` may not exceed the number of rows. With 20 rows at element 0, a shift of 3 moves the
// first three to positions 17 to 19, where they take elements 20 to 22.
void SparseCollectionBinding::Shift(int shift) {
    const int rows = static_cast<int>(_sparseItems.size());
    const int moved = std::abs(shift);
    // Must come before the rotation, as the positions refer to the old order.
    const float height = MeasureRows(shift > 0 ? 0 : rows - moved, moved);

    std::ranges::rotate(_sparseItems, _sparseItems.begin() + (shift > 0 ? moved : rows - moved));
    _firstItemIndex += shift;
    const int first = shift > 0 ? rows - moved : 0;
    for (int index = first; index < first + moved; ++index) {
        const SparseItem& item = _sparseItems[index];
        item.Item->SetSiblingIndex(shift > 0 ? Object().ChildCount() : index);
        // The new element may arrive later, and until then the row would show its old one.
        if (item.ViewModel) item.ViewModel->SetData({});
        const bool isInSequence = _firstItemIndex + index < _source->Count();
        item.Item->SetActive(isInSequence);
        if (isInSequence) Request(item, _firstItemIndex + index);
    }
    // The rows that stay must not seem to move.
    Object().SetLocalPosition(Object().LocalPosition() - Axis::Up * (shift > 0 ? height : -height));
}

void SparseCollectionBinding::Request(const SparseItem& item, int index) const {
    // Captures the view model and not the item, because the deque may be rearranged before the
    // answer comes.
    _source->LoadItem(index, [viewModel = item.ViewModel](const Value& element) {
        if (viewModel) viewModel->SetData(element);
    });
}

float SparseCollectionBinding::MeasureRows(int first, int count) {
    const auto heightWithRows = [&](bool areActive) {
        for (int index = first; index < first + count; ++index) {
            _sparseItems[index].Item->SetActive(areActive);
        }
        Layout::Rebuild(Object());
        return Rectangle::Of(Object()).Size().y;
    };
    // Hidden comes first so that the rows end up active. Separate statements fix that order, which
    // a single subtraction would leave open. Heights of 900 without and 1020 with the rows give
    // 120, spacing included.
    const float without = heightWithRows(false);
    return heightWithRows(true) - without;
}

} // namespace Zelkova
