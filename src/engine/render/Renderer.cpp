#include "engine/render/Renderer.h"

#include "engine/render/Graphics.h"
#include "engine/render/components/Camera.h"
#include "engine/render/gl/ScenePainter.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/World.h"
#include "engine/scene/content/Content.h"

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace engine {
namespace {

constexpr gl::Detail DetailOfLevel[Graphics::QualityLevels] = {
    {.groundRange = 70.0f, .reach = 0.6f},
    {.shadowResolution = 2048, .shadowRange = 90.0f, .groundRange = 130.0f, .grassRange = 38.0f},
    {.shadowResolution = 4096, .shadowRange = 170.0f, .groundRange = 220.0f, .grassRange = 55.0f}};
constexpr int Samples = 4;
/// Metres; what a view shared by the eyes starts at, at the least.
constexpr float MinimumNearClip = 0.01f;
/// The most samples along each side of a pixel of the mirror, which are each the mean of four.
constexpr float MostMirrorTaps = 4.0f;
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

/// A view from between the eyes that holds all that they see, for what they share: the shadows, the
/// choice of what to draw and how finely, and the panels' order.
View SharedView(const Camera& camera, Int2 eyeSize, std::span<const Eye> eyes) {
    const float narrowing = 1.0f / camera.Magnification();
    Vec3 middle{};
    for (const Eye& eye : eyes) {
        middle += eye.position * narrowing / static_cast<float>(eyes.size());
    }
    // Each eye's view is the hull of its corners on its near and far planes, so a window around
    // all of those, as seen from the middle, holds them all.
    Lens lens = camera.LensFor(eyeSize);
    Rect window{Vec2(Infinity), Vec2(-Infinity)};
    float nearest = lens.nearClip;
    for (const Eye& eye : eyes) {
        const Rect& edges = eye.window;
        for (const float depth : {lens.nearClip, lens.farClip}) {
            for (const Vec2& corner : {edges.min, edges.max, Vec2(edges.min.x, edges.max.y),
                                       Vec2(edges.max.x, edges.min.y)}) {
                const Vec3 point = eye.position * narrowing - middle +
                                   eye.rotation * Vec3(corner * narrowing * depth, depth);
                const float ahead = std::max(point.z, MinimumNearClip);
                window.min = glm::min(window.min, Vec2(point) / ahead);
                window.max = glm::max(window.max, Vec2(point) / ahead);
                nearest = std::min(nearest, ahead);
            }
        }
    }
    lens.window = window;
    lens.nearClip = nearest;

    View view = ViewOf(camera, eyeSize, eyes.front());
    view.position = camera.Object().Position() + camera.Object().Rotation() * middle;
    view.rotation = camera.Object().Rotation();
    view.viewProjection = lens.Projection() * ViewMatrix(view.position, view.rotation);
    view.frustum = Frustum(view.viewProjection);
    return view;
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

    DrawStats Draw(Int2 eyeSize, std::span<const Eye> eyes);
    void Show(Int2 surfaceSize);
    void SetTimely(bool isTimely) { _painter.SetTimely(isTimely); }
    void SetVeiled(bool isVeiled) { _isVeiled = isVeiled; }
    bool IsAwaitingGround() const { return _painter.IsAwaitingLandscape(); }
    const gl::RenderTarget& Picture() const { return _picture; }
    Int2 EyeSize() const { return _eyeSize; }

private:
    void DrawCameraPictures();
    void DrawWorld(const View& view, std::span<const View> eyes, const gl::Detail& detail,
                   bool isSmoothed);
    void CollectOverlays(Vec3 viewer);
    void HandBackMemory();

    gl::Device _device{[](const std::string& file) { return Content::Read("shaders/" + file); }};
    gl::ScenePainter _painter{_device};
    gl::RenderTarget _picture{Int2(1)};
    /// The world before its edges are smoothed.
    gl::RenderTarget _rough{Int2(1)};
    /// Of each eye, or of the whole picture when it is no headset's.
    Int2 _eyeSize{1};
    gl::Geometry _noVertices{{}};
    std::vector<View> _eyes;
    std::vector<OverlayBatch> _overlays;
    bool _isVeiled = false;
    /// The count of scene replacements when the memory freed for a scene was last handed back.
    int _handedBackAt = -1;
};

DrawStats Renderer::Pipeline::Draw(Int2 eyeSize, std::span<const Eye> eyes) {
    Graphics::Get().PictureComing.Raise();
    // A software rasteriser can afford multisampling only on the highest level.
    const int level = Graphics::Get().QualityLevel();
    const bool isSmoothed = level == 1 && _device.IsSoftware();
    const int samples = level > 0 && !isSmoothed ? Samples : 1;
    const int count = std::max<int>(std::ssize(eyes), 1);
    const Int2 size(eyeSize.x * count, eyeSize.y);
    if (_picture.Size() != size || _picture.Samples() != samples)
        _picture = gl::RenderTarget(size, samples);
    _eyeSize = eyeSize;

    _painter.Prepare();
    DrawCameraPictures();
    if (const Camera* const camera = _isVeiled ? nullptr : ScreenCamera()) {
        _eyes.clear();
        for (const Eye& eye : eyes) {
            _eyes.push_back(ViewOf(*camera, eyeSize, eye));
        }
        const View view =
            eyes.empty() ? ViewOf(*camera, size, std::nullopt) : SharedView(*camera, eyeSize, eyes);
        DrawWorld(view, _eyes, DetailFor(*camera, level), isSmoothed);
        CollectOverlays(view.position);
        _painter.DrawStages(view, _overlays);
    } else {
        _picture.Bind();
        _device.Clear(Colors::Black);
        CollectOverlays({});
    }
    _painter.DrawScreenOverlays(eyeSize, count, _overlays);
    _picture.Resolve();
    const DrawStats stats = _device.FinishPicture();
    HandBackMemory();
    return stats;
}

void Renderer::Pipeline::Show(Int2 surfaceSize) {
    if (surfaceSize == _eyeSize) {
        _picture.CopyTo(0, {{}, _eyeSize}, {{}, _eyeSize});
        return;
    }
    // The middle of the first eye, in the surface's shape, averaged over what each pixel covers so
    // that a large picture does not shimmer when shown small.
    const Vec2 eye(_eyeSize);
    const Vec2 surface(surfaceSize);
    const float scale = std::max(surface.x / eye.x, surface.y / eye.y);
    const Vec2 shown = surface / scale;
    const Vec2 whole(_picture.Size());
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, surfaceSize.x, surfaceSize.y);
    _device.SetView({}, {}, {});
    _picture.Picture().Bind(gl::Unit::Picture);
    _device.Use("Mirror")
        .Set("area", Vec4((eye - shown) * 0.5f / whole, shown / whole))
        .Set("surface", surface)
        .Set("taps", std::clamp(std::ceil(0.5f / scale), 1.0f, MostMirrorTaps));
    _device.SetState({.testsDepth = false, .isTwoSided = true});
    _device.DrawUnindexed(_noVertices, 0, 3);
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

void Renderer::Pipeline::DrawWorld(const View& view, std::span<const View> eyes,
                                   const gl::Detail& detail, bool isSmoothed) {
    if (!isSmoothed) {
        _painter.DrawWorld(view, detail, _picture, eyes);
        return;
    }
    if (_rough.Size() != _picture.Size()) _rough = gl::RenderTarget(_picture.Size());
    _painter.DrawWorld(view, detail, _rough, eyes);

    _picture.Bind();
    _rough.Picture().Bind(gl::Unit::Picture);
    _device.Use("Smooth")
        .Set("texel", 1.0f / Vec2(_rough.Size()))
        .Set("eyeWidth", static_cast<float>(_eyeSize.x));
    _device.SetState({.testsDepth = false, .isTwoSided = true});
    _device.DrawUnindexed(_noVertices, 0, 3);
}

void Renderer::Pipeline::HandBackMemory() {
    const SceneManager* const scenes = World::Find<SceneManager>();
    if (!scenes || scenes->ReplacementCount() == _handedBackAt || IsAwaitingGround()) return;
    _handedBackAt = scenes->ReplacementCount();
#ifdef __GLIBC__
    // The scene manager hands back what the old scene freed once the new one has replaced it, but
    // the new one's first whole picture frees more: the device's copies of the old one's meshes,
    // textures and ground, and what making its own took. The allocator keeps freed pages between
    // blocks that live on, where they would stay in memory until the next scene.
    malloc_trim(0);
#endif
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

DrawStats Renderer::Draw(Int2 size) {
    return _pipeline->Draw(size, {});
}

DrawStats Renderer::Draw(Int2 eyeSize, std::span<const Eye> eyes) {
    return _pipeline->Draw(eyeSize, eyes);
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
    _pipeline->Show(surfaceSize);
}

void Renderer::CopyToTexture(unsigned texture, int eye) {
    const gl::Handle framebuffer(gl::Handle::Kind::Framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, *framebuffer);
    glFramebufferTexture(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, texture, 0);
    const Int2 size = _pipeline->EyeSize();
    _pipeline->Picture().CopyTo(*framebuffer, {{eye * size.x, 0}, size}, {{}, size});
}

Image Renderer::Capture() {
    return _pipeline->Picture().Read();
}

void Renderer::Finish() {
    glFinish();
}

} // namespace engine
