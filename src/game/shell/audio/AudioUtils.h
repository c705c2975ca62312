#pragma once

#include "engine/scene/Component.h"

#include <deque>

namespace engine {
class AudioClip;
class AudioSource;
} // namespace engine

namespace Zelkova {

/// The scene's service that speaks voice lines one after another, whichever sources they use.
class AudioUtils : public engine::Component {
public:
    using Clips = std::vector<std::shared_ptr<engine::AudioClip>>;

    /// Each clip waits until the source of the one before has fallen silent altogether.
    void EnqueueClips(engine::AudioSource* source, const Clips& clips);
    /// Plays the clips back to back, beside the queue. It goes on if the caller is destroyed.
    static engine::RoutineHandle PlayClipSequence(engine::AudioSource* source, Clips clips);

private:
    struct QueuedClip {
        std::shared_ptr<engine::AudioClip> clip;
        engine::Ref<engine::AudioSource> source;
    };

    void OnCreated() override;
    void OnLateFrame() override;

    std::deque<QueuedClip> _pending;
    engine::Ref<engine::AudioSource> _speaker;
};

} // namespace Zelkova
