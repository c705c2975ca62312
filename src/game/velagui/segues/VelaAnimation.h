#pragma once

#include "engine/core/Curve.h"
#include "engine/ui/Rectangle.h"
#include "engine/ui/graphics/Graphic.h"

namespace Zelkova {

enum class TransitionEdge { Top, Bottom, Left, Right };
constexpr auto EnumNames(TransitionEdge) {
    return std::array{"Top", "Bottom", "Left", "Right"};
}

TransitionEdge Opposite(TransitionEdge edge);

enum class AnimationDirection { In, Out };

/// Where an animation comes from or goes to. Each uses what it needs of this.
struct EdgeSettings {
    TransitionEdge edge = TransitionEdge::Top;
    /// The box whose edge is meant; none for the enclosing canvas.
    engine::Ref<engine::Rectangle> segueRelativeTo;
    bool outOppositeDirection = false;
    bool parallax = false;
};

/// Holds an easing curve, in a template under ui/curves/.
class CurveHost : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<CurveHost>& type);
    static engine::Curve Load(std::string_view name);

private:
    engine::Curve _curve;
};

/// Animates one end of a segue for one run. The segue makes it, starts it and destroys it. A
/// subclass describes the motion inward; an outward run plays that backwards.
class VelaAnimation : public engine::Component {
public:
    void SetUp(engine::Rectangle& target, AnimationDirection direction);
    void SetEdgeSettings(const EdgeSettings& settings) { _edgeSettings = settings; }
    /// Runs on the application object, since the target may be inactive. The first step is at once.
    void Start(float duration, bool reverseEdge);

    bool IsIn() const { return _direction == AnimationDirection::In; }
    bool IsFinished() const { return _isFinished; }
    /// Set when the segue destroys it, perhaps in mid-run.
    bool IsDestroyed() const { return _isDestroyed; }
    /// The run begun by `Start`; none once it has ended.
    const engine::RoutineHandle& RunAnimationRoutine() const { return _runAnimationRoutine; }

protected:
    explicit VelaAnimation(TransitionEdge edge = TransitionEdge::Top) : _edgeSettings{edge} {}

    virtual void Begin() {}
    /// `progress` is 0 when out and 1 when in.
    virtual void Apply(float /*progress*/) {}
    /// Plays one frame; false once there is nothing left to play.
    virtual bool Step();
    /// Puts back what the segue does not. Also called when the run is cut short.
    virtual void Finish() {}

    engine::Rectangle& Target() const { return *_target; }
    float Duration() const { return _duration; }
    const EdgeSettings& Settings() const { return _edgeSettings; }
    /// `orig`, or its opposite in a reversed run.
    TransitionEdge GetCurrentEdge(TransitionEdge orig) const;
    engine::Rectangle& ReferenceRectangle() const;

    /// The middle of that edge of the rectangle, in the rectangle's own space.
    static engine::Vec3 GetLocalEdgeOrigin(const engine::Rectangle& rect, TransitionEdge edge);
    /// Adds one `Effect` to each object on or below `target` that carries a graphic, inactive ones
    /// included, however many graphics it carries, and lists the effects and every graphic.
    template <class Effect>
    static void InstallVertexEffect(engine::SceneObject& target,
                                    std::vector<engine::Ref<Effect>>& effects,
                                    std::vector<engine::Ref<engine::Graphic>>& graphics);

private:
    void OnDestroyed() override;
    engine::Routine Run();
    void End();

    engine::Ref<engine::Rectangle> _target;
    AnimationDirection _direction = AnimationDirection::In;
    EdgeSettings _edgeSettings;
    float _duration = 0.0f;
    bool _reverseEdge = false;
    float _elapsed = 0.0f;
    bool _isRunning = false;
    bool _isFinished = false;
    bool _isDestroyed = false;
    engine::RoutineHandle _runAnimationRoutine;
};

template <class Effect>
void VelaAnimation::InstallVertexEffect(engine::SceneObject& target,
                                        std::vector<engine::Ref<Effect>>& effects,
                                        std::vector<engine::Ref<engine::Graphic>>& graphics) {
    for (engine::SceneObject* object : target.Subtree()) {
        const std::vector<engine::Graphic*> found = object->FindAll<engine::Graphic>();
        if (found.empty()) continue;
        effects.emplace_back(&object->Add<Effect>());
        graphics.insert(graphics.end(), found.begin(), found.end());
    }
}

} // namespace Zelkova
