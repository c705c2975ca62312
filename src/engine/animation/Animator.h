#pragma once

#include "engine/animation/AnimationController.h"
#include "engine/scene/Component.h"

namespace engine {

/// Plays a controller on its object and those below, after the routines and before the late frame.
/// Deactivation takes it back to the first state; the parameters keep their values. Setting a
/// parameter that the controller does not have does nothing.
///
/// The joints take each frame's pose only once something asks where they, or the objects on them,
/// are: a picture, a muzzle that fires, a collider. Until then nothing is spent on them.
class Animator : public Component, private PoseSource {
public:
    ~Animator() override;

    static void Describe(TypeBuilder<Animator>& type);

    void SetFloat(std::string_view name, float value);
    void SetBool(std::string_view name, bool value) { SetFloat(name, value ? 1.0f : 0.0f); }
    /// It stays set until a transition takes it.
    void SetTrigger(std::string_view name) { SetBool(name, true); }
    float GetFloat(std::string_view name) const;

    /// Multiplies the pace of clips and fades.
    float Speed() const { return _speed; }
    void SetSpeed(float speed) { _speed = speed; }

    /// Plays the state from its start, without a fade. An unknown name is logged.
    void Play(std::string_view stateName);
    /// Empty without a controller.
    std::string_view StateName() const;

private:
    class Stepper;

    struct Joint {
        Ref<SceneObject> object;
        JointOffset rest;
        JointOffset shown;
        /// What was shown when the present fade began.
        JointOffset faded;
    };

    void OnCreated() override;
    void OnActivated() override;
    void OnDeactivated() override;

    const AnimationController::State& State() const { return _controller->States()[_state]; }
    /// Sized on first use, which may come before `OnCreated`.
    std::vector<float>& Parameters() const;
    void Step(float seconds);
    void FollowTransitions();
    bool Allows(const AnimationController::Transition& transition) const;
    void Enter(int state, float fadeSeconds);
    /// The joints owe the pose of the present moment.
    void OwePose();
    void MakePose() override;
    void Pose();
    /// Calls the methods of the clip's events from `from` seconds up to just before `to`.
    void RaiseEvents(const AnimationClip& clip, float from, float to);

    std::shared_ptr<const AnimationController> _controller;
    float _speed = 1.0f;

    mutable std::vector<float> _parameters;
    std::vector<Joint> _joints;
    int _state = 0;
    /// Seconds into the clip.
    float _time = 0.0f;
    bool _hasPlayedOnce = false;
    /// The clip has ended and its last pose is shown, so there is nothing to do.
    bool _isSettled = false;
    bool _isPoseOwed = false;
    /// Some transition may have become allowed since they were last weighed.
    bool _mayTransit = true;
    float _fadeSeconds = 0.0f;
    float _fadeTime = 0.0f;
};

} // namespace engine
