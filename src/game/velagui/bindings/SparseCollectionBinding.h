#pragma once

#include "game/velagui/bindings/Binding.h"

#include <deque>

namespace engine {
class ScrollView;
}

namespace Zelkova {

/// A long sequence that is fetched element by element. Its view model announces "Count".
class ISparseCollectionViewModel {
public:
    virtual ~ISparseCollectionViewModel() = default;
    virtual int Count() const = 0;
    /// Calls `handler` with the element, at once or later.
    virtual void LoadItem(int index, std::function<void(const engine::Value&)> handler) = 0;
};

/// Shows a window of two pages of rows over a long sequence, and reuses them as the player scrolls.
class SparseCollectionBinding : public PropertyBinding {
public:
    static void Describe(engine::TypeBuilder<SparseCollectionBinding>& type);

private:
    struct SparseItem {
        engine::Ref<engine::SceneObject> Item;
        /// The element that the row was made for; later shifts give it others.
        int Index = 0;
        engine::Ref<Zelkova::ViewModel> ViewModel;
    };

    void OnFirstFrame() override;
    void OnBound() override;
    void LoadInitialPage();
    void HandleScroll(engine::Vec2 position);
    /// Toward the sequence's end when `shift` is positive.
    void Shift(int shift);
    void Request(const SparseItem& item, int index) const;
    /// The height that `count` rows from `first` on take up.
    float MeasureRows(int first, int count);

    engine::TemplatePtr _itemTemplate;
    int _pageSize = 0;
    engine::Ref<engine::ScrollView> _scrollView;

    engine::Ref<ISparseCollectionViewModel> _source;
    /// Owns the subscription to "Count", apart from the binding's own.
    engine::Tracked _countListener;
    std::deque<SparseItem> _sparseItems;
    int _firstItemIndex = 0;
};

} // namespace Zelkova
