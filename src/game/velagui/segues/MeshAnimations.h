#pragma once

// The animations that bend the meshes of their target's graphics.

#include "game/velagui/segues/VelaAnimation.h"
#include "game/velagui/segues/VertexEffects.h"

namespace Zelkova {

/// Puts an effect on every object with a graphic below the target, for the length of the run.
template <class Effect>
class MeshAnimation : public VelaAnimation {
protected:
    using VelaAnimation::VelaAnimation;

    void Begin() override {
        InstallVertexEffect(Target().Object(), _effects, _graphics);
        for (Effect* effect : _effects) {
            if (&effect->Object() != &Target().Object()) effect->effectParent = &Target();
        }
    }

    void Finish() override {
        ChangeEffects([](Effect& effect) { Destroy(effect); });
        _effects.clear();
        _graphics.clear();
    }

    /// Has the meshes rebuilt as well.
    template <class Change>
    void ChangeEffects(Change change) {
        for (Effect* effect : _effects) {
            if (effect) change(*effect);
        }
        for (engine::Graphic* graphic : _graphics) {
            if (graphic) graphic->MarkDirty();
        }
    }

private:
    std::vector<engine::Ref<Effect>> _effects;
    std::vector<engine::Ref<engine::Graphic>> _graphics;
};

/// Folds the upper half away, or unfolds the lower half, at a steady speed.
class FoldAnimation : public MeshAnimation<FoldVertexEffect> {
public:
    FoldAnimation() = default;

private:
    bool Step() override;

    float _elapsed = 0.0f;
};

/// Turns the target about one of its edges, from edge-on to flat and on to `outAngle`.
class TurnAnimation : public MeshAnimation<RotateVertexEffect> {
protected:
    explicit TurnAnimation(float outAngle) : _outAngle(outAngle) {}

private:
    void Begin() override;
    bool Step() override;

    float _outAngle;
    float _angle = 0.0f;
    float _velocity = 0.0f;
    float _timeRemaining = 0.0f;
};

/// Goes on turning the same way when it leaves.
class FlipAnimation : public TurnAnimation {
public:
    FlipAnimation() : TurnAnimation(90.0f) {}
};

/// Turns back the way it came.
class WipeAnimation : public TurnAnimation {
public:
    WipeAnimation() : TurnAnimation(-90.0f) {}
};

/// Skids in from the left, or for any other edge from the right, leaning as it brakes.
class ScreechAnimation : public MeshAnimation<ScreechVertexEffect> {
public:
    ScreechAnimation() : MeshAnimation(TransitionEdge::Left) {}

private:
    void Begin() override;
    void Apply(float progress) override;

    engine::Curve _arrival;
    engine::Curve _slant;
    bool _isLeft = true;
    float _restX = 0.0f;
    /// From its place to just beyond the reference rectangle.
    float _offset = 0.0f;
};

} // namespace Zelkova
