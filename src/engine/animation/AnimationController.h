#pragma once

#include "engine/animation/AnimationClip.h"

namespace engine {

/// A state machine over clips, shared by all the animators that play it.
class AnimationController : public Asset {
public:
    /// A number, a flag (0 or 1), or a trigger: a flag that the transition it allows takes down.
    struct Parameter {
        std::string name;
        float initial = 0.0f;
        bool isTrigger = false;
    };
    struct Condition {
        int parameter = 0;
        bool wantsAbove = true;
        float threshold = 0.5f;
    };
    struct Transition {
        int target = 0;
        std::vector<Condition> conditions;
        /// It waits until the clip has played once.
        bool waitsForEnd = false;
        float fadeSeconds = 0.0f;
    };
    struct State {
        std::string name;
        /// None for the authored pose.
        std::shared_ptr<const AnimationClip> clip;
        float speed = 1.0f;
        /// Multiplies the speed.
        std::optional<int> speedParameter;
        /// The first that is allowed is taken.
        std::vector<Transition> transitions;
        /// For each of the controller's joints, the clip's track or none.
        std::vector<const AnimationClip::Track*> tracks;
    };
    /// An object that some clip moves, and what of it.
    struct Joint {
        std::string name;
        bool moves = false;
        bool turns = false;
        bool scales = false;
    };

    static std::shared_ptr<AnimationController> Load(const std::string& path);
    static std::shared_ptr<AnimationController> FromInline(const Json& json);

    const std::vector<Parameter>& Parameters() const { return _parameters; }
    /// The first is the one to start in.
    const std::vector<State>& States() const { return _states; }
    const std::vector<Joint>& Joints() const { return _joints; }

    std::optional<int> FindParameter(std::string_view name) const;
    std::optional<int> FindState(std::string_view name) const;

private:
    void ReadParameters(const Json& json);
    void ReadState(const std::string& name, const Json& json);
    void ReadTransition(const Json& json);
    Condition ReadCondition(const Json& json) const;
    int RequireParameter(std::string_view name, const Json& place) const;
    int RequireState(const Json& name) const;
    void GatherJoints();

    std::vector<Parameter> _parameters;
    std::vector<State> _states;
    std::vector<Joint> _joints;
};

} // namespace engine
