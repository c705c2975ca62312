#pragma once

#include "engine/render/View.h"
#include "engine/render/assets/Texture.h"
#include "engine/scene/Component.h"

namespace engine {

/// Looks along its object's forward axis, ignoring the object's scale. The screen shows the active
/// camera of the highest order; a camera with a picture size draws into its `Picture` instead.
class Camera : public Component {
public:
    static constexpr std::string_view MainTag = "MainCamera";

    static void Describe(TypeBuilder<Camera>& type);

    /// The first active camera on an object tagged "MainCamera", or none.
    static Camera* Main();

    /// Degrees from the bottom of the picture to its top, before magnification.
    float FieldOfView() const { return _fieldOfView; }
    void SetFieldOfView(float degrees) { _fieldOfView = degrees; }
    /// Narrows the view like binoculars. Unlike the field of view, it also counts in a headset.
    float Magnification() const { return _magnification; }
    float NearClip() const { return _nearClip; }
    float FarClip() const { return _farClip; }
    int Order() const { return _order; }
    /// A bit for each layer that it shows.
    unsigned LayerMask() const;

    /// None for a camera of the screen. It shows the world alone: no fade, panel or reticle.
    const std::shared_ptr<Texture>& Picture() const;
    /// Of its picture or of the screen.
    Vec2 PixelSize() const;
    /// Its lens for a picture of this shape.
    Lens LensFor(Vec2 pixelSize) const;

    /// x and y run from 0 to 1 across the picture from its bottom left corner. z is the depth in
    /// metres, negative behind the camera.
    Vec3 WorldToViewport(Vec3 point) const;
    Vec3 ViewportToWorld(Vec3 point) const;
    /// The same with x and y in pixels.
    Vec3 WorldToScreen(Vec3 point) const;
    Vec3 ScreenToWorld(Vec3 point) const;
    /// From the camera's position through a point of the picture.
    Ray ViewportPointToRay(Vec2 point) const;
    Ray ScreenPointToRay(Vec2 pixel) const { return ViewportPointToRay(pixel / PixelSize()); }

private:
    void OnSettingsRead(const Json& settings) override;
    void OnActivated() override;
    void OnDeactivated() override;

    float _fieldOfView = 60.0f;
    float _magnification = 1.0f;
    float _nearClip = Lens().nearClip;
    float _farClip = Lens().farClip;
    int _order = 0;
    std::vector<int> _hiddenLayers;
    std::optional<Int2> _pictureSize;
    /// Made on first use, which may come before the camera's own object is active.
    mutable std::shared_ptr<Texture> _picture;
};

} // namespace engine
