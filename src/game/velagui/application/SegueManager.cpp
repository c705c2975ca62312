/*
 * Requests wait in a list until their segue and both ends are idle, and each then runs as a
 * routine of its own. Segue tries the list at once, and OnFrame tries it again for those that had
 * to wait.
 */
#include "game/velagui/application/SegueManager.h"

#include "game/velagui/segues/Segue.h"

namespace Zelkova {

bool SegueManager::SegueRequest::CanStart() const {
    return segue && !segue->IsRunning() && !(from && from->IsTransitioning()) &&
           !(to && to->IsTransitioning());
}

void SegueManager::Segue(Zelkova::Segue& segue, ViewModel* from, ViewModel* to, bool reverseEdge) {
    // A view model at both ends is treated as only coming in.
    if (from == to) from = nullptr;
    _pendingSegues.push_back({&segue, from, to, reverseEdge});
    if (from) from->OnWillTransitionOut();
    if (to) to->OnWillTransitionIn();
    UpdateSegues();
}

void SegueManager::UpdateSegues() {
    std::erase_if(_pendingSegues, [](const SegueRequest& request) { return !request.segue; });
    // The hooks of a starting segue may ask for others, so the queue is searched afresh each time.
    for (;;) {
        const auto next = std::ranges::find_if(_pendingSegues, &SegueRequest::CanStart);
        if (next == _pendingSegues.end()) return;
        // Copied and erased before the start, because a hook that adds a request may move the
        // list's storage.
        const SegueRequest request = *next;
        _pendingSegues.erase(next);
        StartRoutine(Perform(request));
    }
}

engine::Routine SegueManager::Perform(SegueRequest request) {
    request.segue->Prepare(request.from, request.to, request.reverseEdge);
    request.segue->Begin();
    // Taken while the segue exists. If it is gone after the run, the ends are concluded without
    // it.
    const SegueEnds ends = request.segue->Ends();
    co_await request.segue->Run();
    if (!request.segue) ends.Conclude();
}

} // namespace Zelkova
