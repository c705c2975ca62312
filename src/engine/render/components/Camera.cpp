/*
 * Converts between points of the world and places in the picture by way of a window at depth 1 in
 * front of the camera, which LensFor works out from the view angle and the picture's shape. The
 * projections and the rays all rest on that window and on the object's position and axes. Active
 * cameras stand in a shared list in order of activation, which Main searches from the front.
 */
#include "engine/render/components/Camera.h"

#include "engine/device/Input.h"
#include "engine/render/Graphics.h"
#include "engine/scene/reflection/TypeBuilder.h"

namespace engine {
namespace {

constexpr int LargestPicture = 4096;
/// Points level with the camera project to somewhere far off the picture, not to infinity.
constexpr float SmallestDepth = 1e-6f;

} // namespace

void Camera::Describe(TypeBuilder<Camera>& type) {
    type.Setting("fieldOfView", &Camera::_fieldOfView)
        .Setting("magnification", &Camera::_magnification)
        .Setting("nearClip", &Camera::_nearClip)
        .Setting("farClip", &Camera::_farClip)
        .Setting("order", &Camera::_order)
        .Setting("hiddenLayers", &Camera::_hiddenLayers)
        .Setting("pictureSize", &Camera::_pictureSize);
}

Camera* Camera::Main() {
    for (Camera* const camera : Graphics::Get().Active().cameras) {
        if (camera->Object().Tag() == MainTag) return camera;
    }
    return nullptr;
}

unsigned Camera::LayerMask() const {
    unsigned mask = ~0u;
    // Hidden layers 0 and 3 clear the bits 1 and 8, which leaves 0xFFFFFFF6. Layers must stay
    // within 0 to 31, as OnSettingsRead demands, because a shift by 32 is undefined.
    for (const int layer : _hiddenLayers) {
        mask &= ~(1u << layer);
    }
    return mask;
}

const std::shared_ptr<Texture>& Camera::Picture() const {
    if (_pictureSize && !_picture) _picture = std::make_shared<Texture>(Image(*_pictureSize));
    return _picture;
}

Vec2 Camera::PixelSize() const {
    return _pictureSize ? Vec2(*_pictureSize) : Input::ScreenSize();
}

Lens Camera::LensFor(Vec2 pixelSize) const {
    // At 60 degrees and a magnification of 1, top is tan 30° = 0.577, and a picture of 1920 by
    // 1080 reaches 1.026 to either side. Magnification divides this tangent, not the angle.
    const float top = std::tan(_fieldOfView * 0.5f * DegToRad) / _magnification;
    const Vec2 corner(top * pixelSize.x / pixelSize.y, top);
    return {{-corner, corner}, _nearClip, _farClip};
}

Vec3 Camera::WorldToViewport(Vec3 point) const {
    const Rect window = LensFor(PixelSize()).window;
    const Vec3 local = Object().DirectionToLocal(point - Object().Position());
    // The sign is kept, so a point behind the camera lands mirrored, and ViewportToWorld undoes
    // that by multiplying by the same negative z. The z returned is the depth before this limit.
    const float depth = Sign(local.z) * std::max(std::abs(local.z), SmallestDepth);
    return {(Vec2(local) / depth - window.min) / window.Size(), local.z};
}

Vec3 Camera::ViewportToWorld(Vec3 point) const {
    const Rect window = LensFor(PixelSize()).window;
    const Vec3 local = Vec3(window.min + window.Size() * Vec2(point), 1.0f) * point.z;
    return Object().Position() + Object().DirectionToWorld(local);
}

Vec3 Camera::WorldToScreen(Vec3 point) const {
    return WorldToViewport(point) * Vec3(PixelSize(), 1.0f);
}

Vec3 Camera::ScreenToWorld(Vec3 point) const {
    return ViewportToWorld(point / Vec3(PixelSize(), 1.0f));
}

Ray Camera::ViewportPointToRay(Vec2 point) const {
    const Rect window = LensFor(PixelSize()).window;
    const Vec3 local(window.min + window.Size() * point, 1.0f);
    return {Object().Position(), Object().DirectionToWorld(Normalized(local))};
}

void Camera::OnSettingsRead(const Json& settings) {
    if (_fieldOfView <= 0.0f || _fieldOfView >= 180.0f || _magnification <= 0.0f) {
        settings.Fail("the view must be wider than 0 and narrower than 180 degrees");
    }
    if (_nearClip <= 0.0f || _farClip <= _nearClip)
        settings.Fail("expected 0 < nearClip < farClip");
    if (std::ranges::any_of(_hiddenLayers, [](int layer) { return layer < 0 || layer > 31; })) {
        settings.Fail("layers run from 0 to 31");
    }
    // The clamp works on width and height separately, so one side out of range is enough to fail.
    if (_pictureSize && glm::clamp(*_pictureSize, 1, LargestPicture) != *_pictureSize) {
        settings.Fail("a picture is 1 to 4096 pixels across");
    }
}

void Camera::OnActivated() {
    Graphics::Get().Active().cameras.push_back(this);
}

void Camera::OnDeactivated() {
    std::erase(Graphics::Get().Active().cameras, this);
}

} // namespace engine
