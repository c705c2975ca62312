/*
 * Answers a trigger by finding a component on the binding's own object and acting on it; where
 * that component is absent, little or nothing happens. ActiveTriggerBinding also has a life cycle:
 * the first frame hides the object, the trigger shows it, and activation starts the timer that
 * hides it again. WhirpoolToTargetBinding alone reads the data that comes with the trigger.
 */
#include "game/velagui/bindings/TriggerBindings.h"

#include "engine/animation/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/render/components/ParticleSystem.h"
#include "engine/scene/reflection/TypeBuilder.h"
#include "game/velagui/behaviours/ScrollToMe.h"
#include "game/velagui/behaviours/WidgetBehaviours.h"

namespace Zelkova {

using namespace engine;

void ActiveTriggerBinding::Describe(TypeBuilder<ActiveTriggerBinding>& type) {
    type.Extends<TriggerBinding>()
        .Setting("_useSegues", &ActiveTriggerBinding::_useSegues)
        .Setting("_deactivateAfterSeconds", &ActiveTriggerBinding::_deactivateAfterSeconds);
}

// The timer hangs on activation rather than on the trigger, so it also covers an object shown by a
// segue or by other code.
void ActiveTriggerBinding::OnActivated() {
    if (_deactivateAfterSeconds > 0.0f) StartRoutine(HideLater());
}

void ActiveTriggerBinding::OnFirstFrame() {
    // The view model is looked up only when segues are wanted. HideLater relies on this: without
    // segues the reference stays null and the object is switched off outright.
    if (_useSegues) _targetViewModel = Find<ViewModel>();
    if (_useSegues && !_targetViewModel) {
        Log::Warning("ActiveTriggerBinding found no ViewModel to transition but useSegues is true");
    }
    Object().SetActive(false);
}

void ActiveTriggerBinding::OnTriggerRaised(const Value&) {
    if (_useSegues) {
        // Looks again in case the view model was added after the first frame. If there is still
        // none, the code warns and goes on to show the object without a segue.
        if (!_targetViewModel) _targetViewModel = Find<ViewModel>();
        if (_targetViewModel) return _targetViewModel->Transition();
        Log::Warning("ActiveTriggerBinding found no ViewModel to transition");
    }
    Object().SetActive(true);
}

Routine ActiveTriggerBinding::HideLater() {
    co_await Seconds(_deactivateAfterSeconds);
    if (_targetViewModel) {
        _targetViewModel->TransitionOut();
    } else {
        Object().SetActive(false);
    }
}

void AnimatorTriggerBinding::Describe(TypeBuilder<AnimatorTriggerBinding>& type) {
    type.Extends<TriggerBinding>().Setting("triggerName", &AnimatorTriggerBinding::_triggerName);
}

void AnimatorTriggerBinding::OnTriggerRaised(const Value&) {
    auto* const animator = Find<Animator>();
    // A trigger that arrives while the object is inactive is dropped, not kept for later.
    if (animator && Object().IsActiveInHierarchy()) animator->SetTrigger(_triggerName);
}

void AudioTriggerBinding::Describe(TypeBuilder<AudioTriggerBinding>& type) {
    type.Extends<TriggerBinding>().Setting("_clipName", &AudioTriggerBinding::_clipName);
}

void AudioTriggerBinding::OnTriggerRaised(const Value&) {
    auto* const source = Find<AudioSource>();
    if (!source || !IsActiveAndEnabled()) return;
    // An empty name is filled from the source's clip and stored, so later triggers skip this step
    // and its warning.
    if (_clipName.empty() && source->Clip()) {
        _clipName = source->Clip()->Name();
        Log::Warning("AudioTriggerBinding takes its clip name from the audio source and should be "
                     "cleaned up");
    }
    // The name is still empty here if the source has no clip to borrow one from.
    if (!_clipName.empty()) return source->Play();
    Log::Warning("AudioTriggerBinding has no clip name specified so no sound will play even though "
                 "it was triggered");
}

void ParticleTriggerBinding::OnTriggerRaised(const Value&) {
    if (auto* particles = Find<ParticleSystem>()) particles->Play();
}

void ParticleEmissionTriggerBinding::Describe(TypeBuilder<ParticleEmissionTriggerBinding>& type) {
    type.Extends<TriggerBinding>().Setting("_enableEmission",
                                           &ParticleEmissionTriggerBinding::_enableEmission);
}

void ParticleEmissionTriggerBinding::OnTriggerRaised(const Value&) {
    auto* const particles = Find<ParticleSystem>();
    if (!particles) return;
    // A stopped system is started first, even when the trigger is about to switch emission off.
    if (!particles->IsPlaying()) particles->Play();
    particles->SetEmissionEnabled(_enableEmission);
}

void ScrollTriggerBinding::Describe(TypeBuilder<ScrollTriggerBinding>& type) {
    type.Extends<TriggerBinding>().Setting("_scrollToTop", &ScrollTriggerBinding::_scrollToTop);
}

void ScrollTriggerBinding::OnTriggerRaised(const Value&) {
    if (auto* scroller = Find<ScrollToMeOnCall>()) scroller->BeginScroll(_scrollToTop);
}

void WhirpoolToTargetBinding::OnTriggerRaised(const Value& data) {
    const auto* const component = data.AsObject<Component>();
    // The data may be a component or a scene object. A component leads to its object, and the
    // rectangle is taken from there; with neither, the target is null and nothing moves.
    const SceneObject* const object =
        component ? &component->Object() : data.AsObject<SceneObject>();
    Rectangle* const target = object ? object->Find<Rectangle>() : nullptr;
    auto* const whirlpool = Find<WhirlpoolToTarget>();
    if (target && whirlpool) whirlpool->SetTarget(target);
}

} // namespace Zelkova
