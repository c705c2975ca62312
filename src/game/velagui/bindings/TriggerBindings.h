#pragma once

// Bindings that answer a view model's trigger by acting on a component of their own object.

#include "game/velagui/bindings/Binding.h"

namespace Zelkova {

/// Hides its object until the trigger, and perhaps again some time after.
class ActiveTriggerBinding : public TriggerBinding {
public:
    static void Describe(engine::TypeBuilder<ActiveTriggerBinding>& type);

    bool UseSegues() const { return _useSegues; }

private:
    void OnActivated() override;
    void OnFirstFrame() override;
    void OnTriggerRaised(const engine::Value& data) override;
    engine::Routine HideLater();

    bool _useSegues = false;
    /// 0 for never.
    float _deactivateAfterSeconds = 0.0f;
    engine::Ref<ViewModel> _targetViewModel;
};

class AnimatorTriggerBinding : public TriggerBinding {
public:
    static void Describe(engine::TypeBuilder<AnimatorTriggerBinding>& type);

private:
    void OnTriggerRaised(const engine::Value& data) override;

    std::string _triggerName;
};

/// Plays the audio source's own clip; the name only allows the sound.
class AudioTriggerBinding : public TriggerBinding {
public:
    static void Describe(engine::TypeBuilder<AudioTriggerBinding>& type);

private:
    void OnTriggerRaised(const engine::Value& data) override;

    std::string _clipName;
};

class ParticleTriggerBinding : public TriggerBinding {
    void OnTriggerRaised(const engine::Value& data) override;
};

class ParticleEmissionTriggerBinding : public TriggerBinding {
public:
    static void Describe(engine::TypeBuilder<ParticleEmissionTriggerBinding>& type);

private:
    void OnTriggerRaised(const engine::Value& data) override;

    bool _enableEmission = false;
};

class ScrollTriggerBinding : public TriggerBinding {
public:
    static void Describe(engine::TypeBuilder<ScrollTriggerBinding>& type);

private:
    void OnTriggerRaised(const engine::Value& data) override;

    bool _scrollToTop = false;
};

/// Whirls its widget into the object or component that comes with the trigger.
class WhirpoolToTargetBinding : public TriggerBinding {
    void OnTriggerRaised(const engine::Value& data) override;
};

} // namespace Zelkova
