#pragma once

#include "game/velagui/ViewModel.h"

namespace engine {
class GridLayout;
}

namespace Zelkova {

/// A page that has a say in whether the player may leave it.
class IPage {
public:
    virtual ~IPage() = default;
    virtual bool CanNavigateToNextPage() const = 0;
    virtual bool CanNavigateToPreviousPage() const = 0;
};

/// Shows one of its pages at a time; by default those are its children. It changes pages by the
/// segue on its own object, or else by a wipe.
class PagedViewModel : public ViewModel, public IPage {
public:
    static void Describe(engine::TypeBuilder<PagedViewModel>& type);

    ViewModel* CurrentPage() const;
    bool CanNavigateToNextPage() const override;
    bool CanNavigateToPreviousPage() const override;
    bool IsAtEnd() const { return _currentPageIndex + 1 == std::ssize(_pages); }
    bool IsAtStart() const { return _currentPageIndex == 0; }

    void TransitionToNextPage() { StartRoutine(Turn(1)); }
    void TransitionToPreviousPage() { StartRoutine(Turn(-1)); }
    void TransitionToPage(int index);
    void TransitionToPage(ViewModel* to);

protected:
    void OnFirstFrame() override;
    const std::vector<engine::Ref<ViewModel>>& Pages() const { return _pages; }

private:
    engine::Routine Turn(int step);
    void AnnouncePage();

    std::vector<engine::Ref<ViewModel>> _pages;
    engine::Ref<Segue> _defaultSegue;
    int _currentPageIndex = 0;
};

/// Adds a button for each page. The button's bindings get the page as their tag.
class TabbedViewModel : public PagedViewModel {
public:
    static void Describe(engine::TypeBuilder<TabbedViewModel>& type);

    bool GetIsSelected(const engine::Value& page) const;
    void SetIsSelected(bool isSelected, const engine::Value& page);
    std::string GetTabTitle(const engine::Value& page) const;

protected:
    void OnFirstFrame() override;

private:
    void AddTab(ViewModel& page);

    engine::TemplatePtr _tabButtonTemplate;
    engine::Ref<engine::GridLayout> _tabButtonsContainer;
};

} // namespace Zelkova
