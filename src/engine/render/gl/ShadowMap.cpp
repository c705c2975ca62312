#include "engine/render/gl/ShadowMap.h"

namespace engine::gl {
namespace {

/// Metres toward the sun within which things still throw their shadows into the map.
constexpr float CasterReach = 120.0f;
/// As shares of the range: the sphere that holds most of what a camera sees up to there.
constexpr float SphereOffset = 0.5f;
constexpr float SphereRadius = 0.62f;

} // namespace

ShadowMap::ShadowMap(int resolution) : _resolution(resolution) {
    _depth.Edit();
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT16, resolution, resolution, 0,
                 GL_DEPTH_COMPONENT, GL_UNSIGNED_SHORT, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glBindFramebuffer(GL_FRAMEBUFFER, *_framebuffer);
    glFramebufferTexture(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, _depth.Name(), 0);
    glDrawBuffer(GL_NONE);
    glReadBuffer(GL_NONE);
}

View ShadowMap::Aim(const View& view, Vec3 toSun, float range) {
    const float radius = range * SphereRadius;
    const float texelSize = 2.0f * radius / static_cast<float>(_resolution);
    const Quat rotation = LookRotation(-toSun);
    // Moving by whole texels keeps the edges of shadows from crawling.
    const Vec3 ahead = view.position + view.Forward() * range * SphereOffset;
    const Vec3 center = rotation * (glm::round(Inverse(rotation) * ahead / texelSize) * texelSize);

    const Bounds box{{-radius, -radius, -radius - CasterReach}, Vec3(radius)};
    const Mat4 viewProjection = OrthographicProjection(box) * ViewMatrix(center, rotation);
    _coverage = {Compose(Vec3(0.5f), NoRotation, Vec3(0.5f)) * viewProjection, range, texelSize};
    return {.position = center,
            .rotation = rotation,
            .viewProjection = viewProjection,
            .layerMask = view.layerMask};
}

void ShadowMap::Begin(Device& device) const {
    glBindFramebuffer(GL_FRAMEBUFFER, *_framebuffer);
    glViewport(0, 0, _resolution, _resolution);
    device.Clear(Colors::White);
    // Surfaces must not shade themselves, and nothing reaches the rim, which stands for all beyond.
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(1.5f, 3.0f);
    glEnable(GL_SCISSOR_TEST);
    glScissor(1, 1, _resolution - 2, _resolution - 2);
}

void ShadowMap::End() const {
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_POLYGON_OFFSET_FILL);
    _depth.Bind(Unit::Shadow);
}

} // namespace engine::gl
