#include "engine/render/Renderer.h"

#include "engine/render/Graphics.h"
#include "engine/render/components/Camera.h"
#include "engine/render/gl/ScenePainter.h"
#include "engine/scene/content/Content.h"

namespace engine {
namespace {

constexpr gl::Detail DetailOfLevel[Graphics::QualityLevels] = {
    {.groundRange = 70.0f, .reach = 0.6f},
    {.shadowResolution = 2048, .shadowRange = 90.0f, .groundRange = 130.0f, .grassRange = 38.0f},
    {.shadowResolution = 4096, .shadowRange = 170.0f, .groundRange = 220.0f, .grassRange = 55.0f}};
constexpr int Samples = 4;
/// The field of view that the ranges are meant for.
const float UsualWindowHeight = 2.0f * std::tan(30.0f * DegToRad);

View ViewOf(const Camera& camera, Int2 size, const std::optional<Eye>& eye) {
    Lens lens = camera.LensFor(size);
    Vec3 position = camera.Object().Position();
    Quat rotation = camera.Object().Rotation();
    if (eye) {
        // Binoculars bring the eyes closer as they narrow the view, or near things would not fuse.
        const float narrowing = 1.0f / camera.Magnification();
        lens.window = {eye->window.min * narrowing, eye->window.max * narrowing};
        position += rotation * eye->position * narrowing;
        rotation *= eye->rotation;
    }
    return {.position = position,
            .rotation = rotation,
            .viewProjection = lens.Projection() * ViewMatrix(position, rotation),
            .focalLength = static_cast<float>(size.y) / lens.window.Height(),
            .layerMask = camera.LayerMask(),
            .picture = camera.Picture().get()};
}

/// A narrow view sees as much further as it magnifies.
gl::Detail DetailFor(const Camera& camera, int level) {
    const float zoom =
        std::max(UsualWindowHeight / camera.LensFor(Vec2(1.0f)).window.Height(), 1.0f);
    gl::Detail detail = DetailOfLevel[level];
    detail.groundRange *= zoom;
    detail.reach *= zoom;
    return detail;
}

const Camera* ScreenCamera() {
    const Camera* top = nullptr;
    for (const Camera* const camera : Graphics::Get().Active().cameras) {
        if (!camera->Picture() && (!top || camera->Order() >= top->Order())) top = camera;
    }
    return top;
}

} // namespace

class Renderer::Pipeline {
public:
    Pipeline() { Graphics::Get().SetDeviceName(_device.Name()); }

    DrawStats Draw(Int2 size, const std::optional<Eye>& eye);
    void SetTimely(bool isTimely) { _painter.SetTimely(isTimely); }
    void SetVeiled(bool isVeiled) { _isVeiled = isVeiled; }
    bool IsAwaitingGround() const { return _painter.IsAwaitingLandscape(); }
    const gl::RenderTarget& Picture() const { return _picture; }

private:
    void DrawCameraPictures();
    void DrawWorld(const View& view, const gl::Detail& detail, bool isSmoothed);
    void CollectOverlays(Vec3 viewer);

    gl::Device _device{[](const std::string& file) { return Content::Read("shaders/" + file); }};
    gl::ScenePainter _painter{_device};
    gl::RenderTarget _picture{Int2(1)};
    /// The world before its edges are smoothed.
    gl::RenderTarget _rough{Int2(1)};
    gl::Geometry _noVertices{{}};
    std::vector<OverlayBatch> _overlays;
    bool _isVeiled = false;
};

DrawStats Renderer::Pipeline::Draw(Int2 size, const std::optional<Eye>& eye) {
    // A software rasteriser can afford multisampling only on the highest level.
    const int level = Graphics::Get().QualityLevel();
    const bool isSmoothed = level == 1 && _device.IsSoftware();
    const int samples = level > 0 && !isSmoothed ? Samples : 1;
    if (_picture.Size() != size || _picture.Samples() != samples)
        _picture = gl::RenderTarget(size, samples);

    _painter.Prepare();
    DrawCameraPictures();
    if (const Camera* const camera = _isVeiled ? nullptr : ScreenCamera()) {
        const View view = ViewOf(*camera, size, eye);
        DrawWorld(view, DetailFor(*camera, level), isSmoothed);
        CollectOverlays(view.position);
        _painter.DrawStages(view, _overlays);
    } else {
        _picture.Bind();
        _device.Clear(Colors::Black);
        CollectOverlays({});
    }
    _painter.DrawScreenOverlays(size, _overlays);
    _picture.Resolve();
    return _device.FinishPicture();
}

void Renderer::Pipeline::DrawCameraPictures() {
    for (const Camera* const camera : Graphics::Get().Active().cameras) {
        if (!camera->Picture()) continue;
        const gl::RenderTarget& target = _device.TargetOf(*camera->Picture());
        _painter.DrawWorld(ViewOf(*camera, target.Size(), std::nullopt), DetailFor(*camera, 0),
                           target);
        target.Resolve();
    }
}

void Renderer::Pipeline::DrawWorld(const View& view, const gl::Detail& detail, bool isSmoothed) {
    if (!isSmoothed) {
        _painter.DrawWorld(view, detail, _picture);
        return;
    }
    if (_rough.Size() != _picture.Size()) _rough = gl::RenderTarget(_picture.Size());
    _painter.DrawWorld(view, detail, _rough);

    _picture.Bind();
    _rough.Picture().Bind(gl::Unit::Picture);
    _device.Use("Smooth").Set("texel", 1.0f / Vec2(_rough.Size()));
    _device.SetState({.testsDepth = false, .isTwoSided = true});
    _device.DrawUnindexed(_noVertices, 0, 3);
}

void Renderer::Pipeline::CollectOverlays(Vec3 viewer) {
    _overlays.clear();
    for (OverlaySource* const source : Graphics::Get().Active().overlays) {
        source->CollectOverlays(viewer, _overlays);
    }
    std::ranges::stable_sort(_overlays, {}, &OverlayBatch::sortOrder);
}

Renderer::Renderer() : _pipeline(std::make_unique<Pipeline>()) {}

Renderer::~Renderer() = default;

DrawStats Renderer::Draw(Int2 size, const std::optional<Eye>& eye) {
    return _pipeline->Draw(size, eye);
}

void Renderer::SetTimely(bool isTimely) {
    _pipeline->SetTimely(isTimely);
}

bool Renderer::IsAwaitingGround() const {
    return _pipeline->IsAwaitingGround();
}

void Renderer::SetVeiled(bool isVeiled) {
    _pipeline->SetVeiled(isVeiled);
}

void Renderer::Show(Int2 surfaceSize) {
    _pipeline->Picture().CopyTo(0, surfaceSize);
}

void Renderer::CopyToTexture(unsigned texture) {
    const gl::Handle framebuffer(gl::Handle::Kind::Framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, *framebuffer);
    glFramebufferTexture(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, texture, 0);
    _pipeline->Picture().CopyTo(*framebuffer, _pipeline->Picture().Size());
}

Image Renderer::Capture() {
    return _pipeline->Picture().Read();
}

void Renderer::Finish() {
    glFinish();
}

} // namespace engine
