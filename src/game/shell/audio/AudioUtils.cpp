/*
 * Speaks clips in two ways that know nothing of each other: a queue drained by a check in each
 * late frame, and an application routine paced by clip lengths.
 */
#include "game/shell/audio/AudioUtils.h"

#include "engine/audio/AudioSource.h"
#include "engine/scene/Services.h"
#include "game/velagui/VelaApplication.h"

namespace Zelkova {

using namespace engine;

namespace {

Routine PlayInTurn(Ref<AudioSource> source, AudioUtils::Clips clips) {
    for (const auto& clip : clips) {
        if (!clip) continue;
        if (source) source->PlayOneShot(clip);
        co_await Seconds(clip->Length());
    }
}

} // namespace

void AudioUtils::OnCreated() {
    Services::Register(this);
}

void AudioUtils::OnLateFrame() {
    // A destroyed speaker counts as silent. At most one clip leaves the queue per late frame, and
    // one whose source has gone is dropped unheard, so it can't block the rest.
    if (_pending.empty() || (_speaker && _speaker->IsPlaying())) return;
    _speaker = _pending.front().source;
    if (_speaker) _speaker->PlayOneShot(_pending.front().clip);
    _pending.pop_front();
}

void AudioUtils::EnqueueClips(AudioSource* source, const Clips& clips) {
    for (const auto& clip : clips) {
        _pending.push_back({clip, source});
    }
}

RoutineHandle AudioUtils::PlayClipSequence(AudioSource* source, Clips clips) {
    return VelaApplication::Instance().StartApplicationRoutine(
        PlayInTurn(source, std::move(clips)));
}

} // namespace Zelkova
