#pragma once

#include "engine/render/components/Drawable.h"

#include <deque>

namespace engine {

/// A ribbon along the way that its object has just come, such as a tracer's.
class TrailRenderer : public Effect {
public:
    static void Describe(TypeBuilder<TrailRenderer>& type);

    /// Forgets the way so far. The trail begins again wherever the object is at the late frame.
    void Clear() { _marks.clear(); }

    void CollectQuads(Vec3 wind, std::vector<EffectQuad>& quads) const override;

private:
    struct Mark {
        Vec3 position;
        double time;
    };

    void OnDeactivated() override;
    void OnLateFrame() override;

    float _seconds = 0.2f;
    float _width = 0.2f;
    float _endWidth = 0.05f;
    Color _color;
    Color _endColor = Colors::White.WithAlpha(0.0f);
    /// The newest first.
    std::deque<Mark> _marks;
};

} // namespace engine
