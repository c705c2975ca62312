#pragma once

#include "game/velagui/application/VelaServices.h"

namespace Zelkova {

/// Starts segues in the order they were asked for. One that has to wait holds back no other.
class SegueManager : public engine::Component, public ISegueManager {
public:
    void Segue(Zelkova::Segue& segue, ViewModel* from, ViewModel* to, bool reverseEdge) override;

    bool HasPendingSegues() const { return !_pendingSegues.empty(); }

private:
    struct SegueRequest {
        bool CanStart() const;

        engine::Ref<Zelkova::Segue> segue;
        engine::Ref<ViewModel> from;
        engine::Ref<ViewModel> to;
        bool reverseEdge = false;
    };

    void OnFrame() override { UpdateSegues(); }
    void UpdateSegues();
    static engine::Routine Perform(SegueRequest request);

    std::vector<SegueRequest> _pendingSegues;
};

} // namespace Zelkova
