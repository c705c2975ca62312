#pragma once

#include "game/velagui/ViewModel.h"

namespace Zelkova {

/// The screens that the player has come through, for Escape to step back along.
class RootViewStack : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<RootViewStack>& type);

    /// An isolated view is shown over the one before instead of in its place. The first view is
    /// taken to be shown already. Ignored while either view is in a segue.
    void Push(ViewModel& destination, bool isIsolated, bool allowBack);
    /// Pops up to and including `popTo`, or with none the top view; never the first. Each view
    /// waits until it is out of its segue.
    void Pop(ViewModel* popTo = nullptr);

private:
    struct ViewEntry {
        engine::Ref<ViewModel> View;
        bool IsIsolated = false;
        bool AllowBack = false;
    };

    void OnFrame() override;
    engine::Routine PopThrough(engine::Ref<ViewModel> last);

    bool _escapeKeyNavigatesBack = true;
    std::vector<ViewEntry> _viewModels;
};

} // namespace Zelkova
