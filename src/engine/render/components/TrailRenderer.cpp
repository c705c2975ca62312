/*
 * Lays down one mark each late frame and draws a ribbon between each two neighbours. Width and
 * colour are worked out from the age of the marks when quads are collected, so a trail fades
 * without its marks being touched. Trimming happens only in the late frame.
 */
#include "engine/render/components/TrailRenderer.h"

#include "engine/scene/reflection/TypeBuilder.h"

namespace engine {

void TrailRenderer::Describe(TypeBuilder<TrailRenderer>& type) {
    type.Extends<Effect>()
        .Setting("seconds", &TrailRenderer::_seconds)
        .Setting("width", &TrailRenderer::_width)
        .Setting("endWidth", &TrailRenderer::_endWidth)
        .Setting("color", &TrailRenderer::_color)
        .Setting("endColor", &TrailRenderer::_endColor);
}

void TrailRenderer::CollectQuads(Vec3 /*wind*/, std::vector<EffectQuad>& quads) const {
    const auto life = [&](const Mark& mark) {
        return InverseLerp(0.0f, _seconds, static_cast<float>(Time::Precise() - mark.time));
    };
    EffectQuad quad = BlankQuad();
    quad.kind = EffectQuad::Kind::Ribbon;
    for (std::size_t i = 0; i + 1 < _marks.size(); ++i) {
        const Mark& head = _marks[i];
        const Mark& tail = _marks[i + 1];
        // An object at rest leaves marks on one spot. A ribbon between them would have no
        // direction to take its sides from.
        if (head.position == tail.position) continue;
        quad.position = head.position;
        quad.size = Lerp(_width, _endWidth, life(head));
        quad.color = Lerp(_color, _endColor, life(head));
        quad.tail = tail.position;
        quad.tailSize = Lerp(_width, _endWidth, life(tail));
        quad.tailColor = Lerp(_color, _endColor, life(tail));
        quads.push_back(quad);
    }
}

void TrailRenderer::OnDeactivated() {
    Effect::OnDeactivated();
    Clear();
}

void TrailRenderer::OnLateFrame() {
    const double now = Time::Precise();
    _marks.push_front({Object().Position(), now});
    // One mark past its time stays, as the faded end of the last stretch.
    while (_marks.size() > 1 && now - _marks[_marks.size() - 2].time >= _seconds) {
        // With 0.2 seconds and marks aged 0, 0.15, 0.25 and 0.3, the last one goes and the one
        // aged 0.25 stays.
        _marks.pop_back();
    }
}

} // namespace engine
