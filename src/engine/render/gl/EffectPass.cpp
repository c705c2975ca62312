/*
 * Turns effect quads into four corners each and draws them with a single call. Quads outside the
 * frustum are left out and the rest are sorted from far to near, since blending needs that order
 * and no depth is written. Spots and streaks get their corners in different ways, but share one
 * buffer and one texture stack, so mixed textures do not break up the call. The corners come
 * before the stack is bound, because each asks it for a layer.
 */
#include "engine/render/gl/EffectPass.h"

namespace engine::gl {
namespace {

/// Far tracers and sparks stay visible instead of falling between the pixels.
constexpr float ThinnestStreakPixels = 2.5f;
/// A particle fades while it is between these multiples of its size from the camera. Closer, it
/// would blind the player and cost a whole picture's worth of pixels.
constexpr float HiddenWithin = 0.6f;
constexpr float WholeBeyond = 1.6f;

bool IsStreak(const EffectQuad& quad) {
    return quad.kind == EffectQuad::Kind::Streak || quad.kind == EffectQuad::Kind::Ribbon;
}

} // namespace

void EffectPass::Draw(const View& view, std::span<const EffectQuad> quads) {
    _order.clear();
    for (const EffectQuad& quad : quads) {
        // The sphere is centered on the head, so it must be long enough to take in the tail.
        const float reach =
            quad.size + (IsStreak(quad) ? Distance(quad.position, quad.tail) : 0.0f);
        if (!view.frustum.Touches(quad.position, reach)) continue;
        _order.emplace_back(SqrDistance(quad.position, view.position), &quad);
    }
    std::ranges::sort(_order, std::greater());

    _corners.clear();
    for (const auto& [distance, quad] : _order) {
        IsStreak(*quad) ? AddStreak(view, *quad) : AddSpot(view, *quad);
    }
    if (_corners.empty()) return;

    _geometry.SetVertices(_corners);
    _geometry.SetQuadIndices(_corners.size() / 4);
    _textures.Bind(Unit::Picture);
    _device.Use("Effect");
    _device.SetState({.mix = DrawState::Mix::Premultiplied, .isTwoSided = true});
    _device.Draw(_geometry);
}

void EffectPass::AddSpot(const View& view, const EffectQuad& quad) {
    const Vec3 toEye = view.position - quad.position;
    const float distance = Length(toEye);
    Color color = quad.color;
    Vec3 center = quad.position;
    float half = quad.size * 0.5f;
    Vec3 right = Axis::Right;
    Vec3 up = Axis::Forward;
    if (quad.kind == EffectQuad::Kind::Facing) {
        // A particle of size 2 starts to fade at 3.2 from the camera and is gone at 1.2.
        color.a *= InverseLerp(HiddenWithin, WholeBeyond, distance / quad.size);
        if (Pixel::Byte(color.a) == 0) return;
        // Drawn nearer and smaller, it looks the same but cuts less into the ground around it.
        const float pull = 0.7f * half / distance;
        // With a half size of 1 at a distance of 10, `pull` is 0.07. The center comes 0.7 nearer
        // and the half size drops to 0.93, and 0.93 over 9.3 is the same angle as before.
        center += toEye * pull;
        half *= 1.0f - pull;
        right = Normalized(Cross(toEye, view.rotation * Axis::Up));
        up = Cross(right, toEye / distance);
    }

    const Vec2 turn = Vec2(std::cos(quad.rotation * DegToRad), std::sin(quad.rotation * DegToRad));
    const Vec3 across = (right * turn.x + up * turn.y) * half;
    const Vec3 along = (up * turn.x - right * turn.y) * half;
    AddCorner(quad, center - across - along, {0, 0}, color);
    AddCorner(quad, center - across + along, {0, 1}, color);
    AddCorner(quad, center + across + along, {1, 1}, color);
    AddCorner(quad, center + across - along, {1, 0}, color);
}

void EffectPass::AddStreak(const View& view, const EffectQuad& quad) {
    const auto side = [&](Vec3 end, float size) {
        const Vec3 toEye = view.position - end;
        // The least width grows with distance: at 100 away and a focal length of 1000 it is 0.25.
        // Each end has its own.
        const float width = std::max(size, ThinnestStreakPixels * Length(toEye) / view.focalLength);
        return Normalized(Cross(toEye, quad.position - quad.tail)) * width * 0.5f;
    };
    const Vec3 headSide = side(quad.position, quad.size);
    const Vec3 tailSide = side(quad.tail, quad.tailSize);
    // A ribbon keeps to the middle row, so the texture does not start anew at each piece of a
    // trail. A streak spans the whole texture from tail to head.
    const Vec2 rows = quad.kind == EffectQuad::Kind::Ribbon ? Vec2(0.5f) : Vec2(0.0f, 1.0f);
    AddCorner(quad, quad.tail - tailSide, {0, rows.x}, quad.tailColor);
    AddCorner(quad, quad.position - headSide, {0, rows.y}, quad.color);
    AddCorner(quad, quad.position + headSide, {1, rows.y}, quad.color);
    AddCorner(quad, quad.tail + tailSide, {1, rows.x}, quad.tailColor);
}

void EffectPass::AddCorner(const EffectQuad& quad, Vec3 position, Vec2 uv, Color color) {
    _corners.push_back({position,
                        {uv, _textures.LayerOf(quad.texture)},
                        Pixel::From(color),
                        {quad.glow, quad.isLit ? 1.0f : 0.0f}});
}

} // namespace engine::gl
