/*
 * Shows one page of a list and moves between pages by segue, keeping an index to the current one.
 * The first frame fills the list, picks the segue and activates the first page, so it has to run
 * before pages can change. Pages change either by a direct jump or by Turn, which steps one page
 * and asks the current page for leave. Both ways end by announcing the properties that depend on
 * the index. TabbedViewModel adds a tab for each page once the list is ready.
 */
#include "game/velagui/navigation/PagedViewModel.h"

#include "engine/core/Log.h"
#include "engine/scene/reflection/TypeBuilder.h"
#include "engine/ui/layout/Layout.h"
#include "engine/ui/widgets/Selectable.h"
#include "game/velagui/bindings/Binding.h"
#include "game/velagui/segues/SegueKinds.h"

namespace Zelkova {

using namespace engine;

void PagedViewModel::Describe(TypeBuilder<PagedViewModel>& type) {
    using ByIndex = void (PagedViewModel::*)(int);
    using ByPage = void (PagedViewModel::*)(ViewModel*);
    // TransitionToPage is overloaded, so the casts say which of the two is meant in each
    // registration.
    type.Extends<ViewModel>()
        .Setting("pages", &PagedViewModel::_pages)
        .Property("CurrentPage", &PagedViewModel::CurrentPage)
        .Property("CanNavigateToNextPage", &PagedViewModel::CanNavigateToNextPage)
        .Property("CanNavigateToPreviousPage", &PagedViewModel::CanNavigateToPreviousPage)
        .Property("IsAtEnd", &PagedViewModel::IsAtEnd)
        .Property("IsAtStart", &PagedViewModel::IsAtStart)
        .Method("TransitionToNextPage", &PagedViewModel::TransitionToNextPage)
        .Method("TransitionToPreviousPage", &PagedViewModel::TransitionToPreviousPage)
        .Method("TransitionToPage", static_cast<ByIndex>(&PagedViewModel::TransitionToPage))
        .Method("TransitionToPage", static_cast<ByPage>(&PagedViewModel::TransitionToPage));
}

ViewModel* PagedViewModel::CurrentPage() const {
    // The index is 0 even while the list is empty, so the bound is checked here and callers must
    // expect null.
    return _currentPageIndex < std::ssize(_pages) ? _pages[_currentPageIndex].Get() : nullptr;
}

bool PagedViewModel::CanNavigateToNextPage() const {
    const auto* const page = dynamic_cast<const IPage*>(CurrentPage());
    // A page that is no IPage never holds the player back. This does not tell whether a next page
    // exists: on the last page it can still be true, and IsAtEnd answers that.
    return !page || page->CanNavigateToNextPage();
}

bool PagedViewModel::CanNavigateToPreviousPage() const {
    const auto* const page = dynamic_cast<const IPage*>(CurrentPage());
    return !page || page->CanNavigateToPreviousPage();
}

void PagedViewModel::TransitionToPage(int index) {
    if (index >= 0 && index < std::ssize(_pages)) return TransitionToPage(_pages[index].Get());
    Log::Error(
        "Invalid index for TransitionToPage - requested index {} but must be between 0 and {}",
        index, std::ssize(_pages) - 1);
}

// Jumps straight to a page of the list without asking the current page for leave. Going to the
// page already shown does nothing and announces nothing.
void PagedViewModel::TransitionToPage(ViewModel* to) {
    const auto page = std::find(_pages.begin(), _pages.end(), to);
    if (!to || page == _pages.end()) {
        return Log::Warning(
            "Attempt to transition to a page that isn't contained in this PagedViewModel!");
    }
    ViewModel* const current = CurrentPage();
    if (to == current) return;

    if (current) {
        // The commit is started but not awaited here, so the segue does not wait for it as it does
        // in Turn.
        StartRoutine(current->CommitChanges());
        current->TransitionTo(_defaultSegue, to, false);
    } else {
        to->Transition(_defaultSegue);
    }
    // The index must move before the announcement, or listeners that read the properties back
    // would see the old page.
    _currentPageIndex = static_cast<int>(page - _pages.begin());
    AnnouncePage();
}

void PagedViewModel::OnFirstFrame() {
    ViewModel::OnFirstFrame();
    _defaultSegue = Find<Segue>();
    if (!_defaultSegue) _defaultSegue = &Object().Add<WipeSegue>();
    // Empty entries go first, so that the loops below can dereference each page. The children are
    // used only if nothing is left after this.
    std::erase(_pages, nullptr);
    if (_pages.empty()) {
        for (const SceneObject* child : Object().Children()) {
            if (auto* page = child->Find<ViewModel>()) _pages.push_back(page);
        }
    }

    _currentPageIndex = 0;
    for (ViewModel* page : _pages) {
        page->Object().SetActive(page == _pages.front());
        if (!dynamic_cast<IPage*>(page)) continue;
        // This view model's own answers come from its current page, so a change on a page is
        // passed on under the same name.
        page->AddOnPropertyChangedListener(this, [this](std::string_view name, const Value&) {
            if (name == "CanNavigateToNextPage" || name == "CanNavigateToPreviousPage")
                RaisePropertyChanged(name);
        });
    }
}

Routine PagedViewModel::Turn(int step) {
    if (!CurrentPage()) co_return;
    co_await CurrentPage()->CommitChanges();
    // The current page is read again because it may have changed during the commit. Leave is also
    // asked only now, so that the answer reflects the committed changes.
    ViewModel* const current = CurrentPage();
    if (!current || !(step > 0 ? CanNavigateToNextPage() : CanNavigateToPreviousPage())) co_return;

    // With 3 pages, a step of 1 from index 2 is clamped from 3 back to 2; the page is then
    // unchanged and no segue runs. The list cannot be empty here, as a current page was found.
    _currentPageIndex =
        std::clamp(_currentPageIndex + step, 0, static_cast<int>(_pages.size()) - 1);
    if (CurrentPage() != current) current->TransitionTo(_defaultSegue, CurrentPage(), false);
    AnnouncePage();
}

void PagedViewModel::AnnouncePage() {
    for (const char* name :
         {"CanNavigateToNextPage", "CanNavigateToPreviousPage", "IsAtEnd", "IsAtStart"}) {
        RaisePropertyChanged(name);
    }
}

void TabbedViewModel::Describe(TypeBuilder<TabbedViewModel>& type) {
    type.Extends<PagedViewModel>()
        .Setting("tabButtonTemplate", &TabbedViewModel::_tabButtonTemplate)
        .Setting("tabButtonsContainer", &TabbedViewModel::_tabButtonsContainer)
        .Method("GetIsSelected", &TabbedViewModel::GetIsSelected)
        .Method("SetIsSelected", &TabbedViewModel::SetIsSelected)
        .Method("GetTabTitle", &TabbedViewModel::GetTabTitle);
}

bool TabbedViewModel::GetIsSelected(const Value& page) const {
    return page.AsObject<ViewModel>() == CurrentPage();
}

void TabbedViewModel::SetIsSelected(bool isSelected, const Value& page) {
    // Deselecting is ignored, since a page leaves only when another takes its place.
    if (isSelected) TransitionToPage(page.AsObject<ViewModel>());
}

std::string TabbedViewModel::GetTabTitle(const Value& page) const {
    const auto* const viewModel = page.AsObject<ViewModel>();
    return viewModel ? viewModel->ViewTitle() : "";
}

void TabbedViewModel::OnFirstFrame() {
    // The base fills the list of pages that the loop below reads. Without a template or container
    // the pages still work, only without tabs.
    PagedViewModel::OnFirstFrame();
    if (!_tabButtonTemplate || !_tabButtonsContainer) return;
    for (ViewModel* page : Pages()) {
        AddTab(*page);
    }
}

void TabbedViewModel::AddTab(ViewModel& page) {
    const SceneObject& tab = Instantiate(*_tabButtonTemplate, &_tabButtonsContainer->Object());
    for (PropertyBinding* binding : tab.FindAllBelow<PropertyBinding>()) {
        binding->SetBindingTag(&page);
    }
    if (auto* button = tab.Find<Button>()) {
        // A button switches pages by its click. A toggle only joins the group above it here, and
        // SetIsSelected is the way for it to switch pages.
        button->Clicked.Add(this, [this, to = Ref(&page)] { TransitionToPage(to.Get()); });
    } else if (auto* toggle = tab.Find<Toggle>()) {
        toggle->SetGroup(tab.FindAbove<ToggleGroup>());
    }
}

} // namespace Zelkova
