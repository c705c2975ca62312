/*
 * Paints a view of the scene by collecting its visible meshes in a shared list and handing parts
 * of that list to the passes. Prepare comes first for a picture, as it reads the sun and readies
 * the landscape that the views share. DrawWorld fills the list and takes the world's meshes out of
 * it; DrawStages takes the later stages from what is left, so it has to follow DrawWorld for the
 * same view, before another gather replaces the list. Shadows borrow the same list before the
 * world is gathered.
 */
#include "engine/render/gl/ScenePainter.h"

#include "engine/render/Graphics.h"
#include "engine/render/components/Atmosphere.h"
#include "engine/render/components/Light.h"
#include "engine/render/components/MeshRenderer.h"
#include "engine/terrain/Terrain.h"

namespace engine::gl {
namespace {

/// Pixels of radius, as the camera sees it, below which a mesh is not drawn or throws no shadow.
constexpr float SmallestPixels = 0.5f;
constexpr float SmallestCasterPixels = 3.0f;

/// Whether `point` lies within the convex `corners`, wound either way.
bool IsWithin(Vec2 point, const std::array<Vec2, 4>& corners) {
    int onLeft = 0;
    for (std::size_t index = 0; index < corners.size(); ++index) {
        const Vec2 edge = corners[(index + 1) % corners.size()] - corners[index];
        const Vec2 toPoint = point - corners[index];
        // The cross product is positive where the point is left of the edge. A point inside is
        // left of all four edges or of none, depending on the winding; one exactly on an edge
        // counts as not left.
        onLeft += edge.x * toPoint.y - edge.y * toPoint.x > 0.0f ? 1 : 0;
    }
    return onLeft == 0 || onLeft == std::ssize(corners);
}

/// Whether the surface of `renderer`, taken to lie flat in its own x and y as a quad does, fills
/// all of what `view` shows. Masks that frame a view leave its middle open.
bool FillsView(const MeshRenderer& renderer, const View& view) {
    const Bounds& bounds = renderer.GetMesh()->GetBounds();
    const Mat4 toClip = view.viewProjection * renderer.Object().Matrix();
    const std::array<Vec2, 4> local{Vec2(bounds.min), Vec2(bounds.max.x, bounds.min.y),
                                    Vec2(bounds.max), Vec2(bounds.min.x, bounds.max.y)};
    std::array<Vec2, 4> corners;
    for (std::size_t index = 0; index < local.size(); ++index) {
        const Vec4 clip = toClip * Vec4(local[index], bounds.Center().z, 1.0f);
        // A corner in or behind the camera's plane has no usable place in the view, so the surface
        // then counts as not filling it and the world is drawn.
        if (clip.w <= 0.0f) return false;
        corners[index] = Vec2(clip) / clip.w;
    }
    return std::ranges::all_of(std::array{Vec2(-1), Vec2(1, -1), Vec2(1), Vec2(-1, 1)},
                               [&](Vec2 viewCorner) { return IsWithin(viewCorner, corners); });
}

struct Sphere {
    Vec3 center;
    float radius;
};

Sphere SphereAround(const Bounds& box, const Mat4& model) {
    // The longest axis column gives the largest scale, so the sphere still holds a box that is
    // stretched unevenly: scales of 1, 2 and 3 multiply the radius by 3.
    const float scale = std::sqrt(std::max(
        {SqrLength(Vec3(model[0])), SqrLength(Vec3(model[1])), SqrLength(Vec3(model[2]))}));
    return {TransformPoint(model, box.Center()), Length(box.Extents()) * scale};
}

// The first directional light counts as the sun and further ones are not read; with none, the
// sun's values stay at their defaults. Lamps are left to ChooseLamps, as their order depends on
// the eye.
Lighting ReadLighting() {
    Lighting lighting{.weather = Atmosphere::Current(), .time = Time::Now()};
    const std::vector<Light*>& lights = Graphics::Get().Active().lights;
    if (const auto sun = std::ranges::find(lights, LightType::Directional, &Light::Kind);
        sun != lights.end()) {
        lighting.toSun = -(*sun)->Direction();
        lighting.sunLight = (*sun)->Radiance();
        lighting.shadowStrength = (*sun)->ShadowStrength();
    }
    return lighting;
}

bool IsSolid(const Material& material) {
    return material.stage == DrawStage::World && !material.IsSeeThrough();
}

/// Bringing a texture to the device takes tens of milliseconds on a software rasteriser.
constexpr int NewTexturesPerTimelyPicture = 1;

auto IsIn(DrawStage stage) {
    return [stage](const Material& material) { return material.stage == stage; };
}

} // namespace

ScenePainter::ScenePainter(Device& device)
    : _device(device), _meshes(device), _sky(device), _water(device), _effects(device),
      _overlays(device) {}

void ScenePainter::SetTimely(bool isTimely) {
    _isTimely = isTimely;
    _device.LimitNewTextures(isTimely ? std::optional(NewTexturesPerTimelyPicture) : std::nullopt);
}

void ScenePainter::Prepare() {
    _meshes.DropUnused();
    _lighting = ReadLighting();
    PrepareLandscape();
}

void ScenePainter::DrawWorld(const View& view, const Detail& detail, const RenderTarget& target,
                             std::span<const View> eyes) {
    const Graphics::Drawables& active = Graphics::Get().Active();
    const bool isVeiled = IsVeiled(view);
    ChooseLamps(view.position);
    // Drawing shadows binds the map's framebuffer, sets the sun's view and refills the draw list,
    // so it must be over before the target is bound and the camera's meshes are gathered.
    const ShadowCoverage shadows = isVeiled ? ShadowCoverage{} : DrawShadows(view, detail);
    target.Bind();
    _device.Clear(Colors::Black);
    if (eyes.empty()) {
        _device.SetView(view, _lighting, shadows);
    } else {
        _device.SetViews(eyes, target.Size(), _lighting, shadows);
    }

    // From near to far, so that few pixels are shaded only to be covered.
    GatherMeshes(view, view, detail.reach, false);
    // As when a scene is loaded behind a fade: the world would only be drawn over.
    if (isVeiled) return;
    // Trees join the gathered meshes so that one solid pass draws both. They must be added before
    // the first Take, since growing the list can move it and leave a taken span dangling.
    if (_landscape) _landscape->AddTrees(view, detail.reach, _draws);
    _meshes.DrawSolid(Take(IsSolid));
    if (_landscape) _landscape->Draw(view, detail.groundRange, detail.grassRange);
    _sky.Draw(_lighting.weather);

    for (const Water* const water : active.waters) {
        if (view.Shows(water->Object().Layer())) _water.Draw(view, *water);
    }
    // What remains of the world stage here is see-through, and it goes over the ground, sky and
    // water already drawn.
    _meshes.DrawInOrder(Take(IsIn(DrawStage::World)));
    _quads.clear();
    for (const Effect* const effect : active.effects) {
        if (view.Shows(effect->Object().Layer()))
            effect->CollectQuads(_lighting.weather.wind, _quads);
    }
    _effects.Draw(view, _quads);
}

void ScenePainter::DrawStages(const View& view, std::span<const OverlayBatch> overlays) {
    _meshes.DrawInOrder(Take(IsIn(DrawStage::Fade)));
    _overlays.Draw(overlays, OverlaySpace::World, view);
    _meshes.DrawInOrder(Take(IsIn(DrawStage::Reticle)));
}

void ScenePainter::DrawScreenOverlays(Int2 size, int count,
                                      std::span<const OverlayBatch> overlays) {
    // One unit is one pixel of a single picture. With two pictures of 800 by 600, the same view is
    // set twice over a target 1600 wide, so both show the same overlays.
    const View view{.viewProjection = OrthographicProjection({{0, 0, -1}, {size, 1}})};
    if (count == 1) {
        _device.SetView(view, _lighting, {});
    } else {
        const std::vector<View> views(static_cast<std::size_t>(count), view);
        _device.SetViews(views, {size.x * count, size.y}, _lighting, {});
    }
    _overlays.Draw(overlays, OverlaySpace::Screen, view);
}

bool ScenePainter::IsVeiled(const View& view) const {
    // Other cameras' pictures show no later stages.
    if (view.picture) return false;
    // A texture might leave holes, so only an untextured colour with full alpha counts as a veil.
    // The projection in FillsView comes last, after the cheaper tests.
    return std::ranges::any_of(Graphics::Get().Active().meshes, [&](const MeshRenderer* renderer) {
        const Material* const material = renderer->GetMaterial().get();
        return material && material->coversView && material->stage != DrawStage::World &&
               !material->texture && material->color.a >= 1.0f && renderer->GetMesh() &&
               view.Shows(renderer->Object().Layer()) && FillsView(*renderer, view);
    });
}

void ScenePainter::PrepareLandscape() {
    const Terrain* const terrain = Terrain::Active();
    // The water holds a pointer to the heights of the old terrain, so it is cleared along with the
    // landscape made from them.
    if (_landscape && !_landscape->IsOf(terrain)) {
        _landscape.reset();
        _water.SetBed(nullptr);
    }
    if (!terrain || (_landscape && _landscape->Suits(terrain, _lighting))) return;

    // A timely picture goes on without the new landscape until the groundwork is done, or with the
    // old one where only the terrain's shape or light has changed. A scene starts behind a fade.
    if (!_groundwork) _groundwork.emplace(*terrain, _lighting);
    if (_isTimely && !_groundwork->IsReady()) return;
    if (!_groundwork->Suits(terrain, _lighting)) {
        _groundwork.emplace(*terrain, _lighting);
        return;
    }
    _landscape.emplace(_device, _meshes, *_groundwork);
    _groundwork.reset();
    _water.SetBed(&terrain->Data().heights);
    // Work done once for a scene is no part of what its first picture costs.
    _device.FinishPicture();
}

void ScenePainter::ChooseLamps(Vec3 eye) {
    _lighting.lamps.clear();
    for (const Light* const light : Graphics::Get().Active().lights) {
        if (light->Kind() != LightType::Point) continue;
        _lighting.lamps.push_back({light->Object().Position(), light->Range(), light->Radiance()});
    }
    std::ranges::sort(_lighting.lamps, {},
                      [&](const Lighting::Lamp& lamp) { return SqrDistance(lamp.position, eye); });
}

ShadowCoverage ScenePainter::DrawShadows(const View& view, const Detail& detail) {
    if (detail.shadowRange <= 0.0f || _lighting.shadowStrength <= 0.0f) return {};
    if (!_shadowMap || _shadowMap->Resolution() != detail.shadowResolution) {
        _shadowMap.emplace(detail.shadowResolution);
    }
    const View sunView = _shadowMap->Aim(view, _lighting.toSun, detail.shadowRange);
    // The sun's view decides which casters matter, but their size and distance are measured from
    // the camera, whose picture the shadows appear in.
    GatherMeshes(sunView, view, detail.reach, true);
    if (_landscape) _landscape->AddCasters(sunView, view.position, detail.shadowRange, _draws);

    _shadowMap->Begin(_device);
    _device.SetView(sunView, _lighting, {});
    _meshes.DrawDepth(Take(IsSolid));
    _shadowMap->End();
    return _shadowMap->Coverage();
}

void ScenePainter::GatherMeshes(const View& view, const View& eye, float reach, bool castersOnly) {
    _draws.clear();
    _taken = 0;
    const float distanceScale = reach * Graphics::Get().LodBias();
    // The least radius for each metre of distance. With a focal length of 1000, casters need 3 /
    // 1000, so at 100 metres a radius over 0.3; other meshes need one over 0.05.
    const float smallest = (castersOnly ? SmallestCasterPixels : SmallestPixels) / eye.focalLength;
    for (const MeshRenderer* const renderer : Graphics::Get().Active().meshes) {
        const Mesh* const mesh = renderer->GetMesh().get();
        if (!mesh || mesh->GetBounds().IsEmpty() || (castersOnly && !renderer->CastsShadows()))
            continue;
        if (!view.Shows(renderer->Object().Layer())) continue;

        const Mat4& model = renderer->Object().Matrix();
        const Sphere sphere = SphereAround(mesh->GetBounds(), model);
        const float distance = Distance(sphere.center, eye.position);
        const Material* const material = renderer->GetMaterial().get();
        // A mesh that shows this very picture is left out of it, as OpenGL leaves the result
        // undefined when a texture is read while it is drawn into.
        if (view.picture && material && material->texture.get() == view.picture) continue;
        // The later stages are few, and must show even nearer than the near plane.
        const bool isWanted = (material && material->stage != DrawStage::World) ||
                              (sphere.radius > distance * smallest &&
                               distance <= renderer->MaxDistance() * distanceScale &&
                               view.frustum.Touches(sphere.center, sphere.radius));
        if (isWanted) AddDraws(_draws, *mesh, material, model, distance);
    }
}

// Each call looks only past what earlier calls took, so a draw is handed out at most once. From a
// solid, a fade and a solid, taking the solids gives two draws and leaves the fade for a later
// call. The partition is stable, so the gathered order holds within both parts. The span is valid
// until the list is added to or gathered again.
template <class Test>
std::span<MeshDraw> ScenePainter::Take(Test test) {
    const std::span rest = std::span(_draws).subspan(_taken);
    const auto end = std::stable_partition(
        rest.begin(), rest.end(), [&](const MeshDraw& draw) { return test(*draw.material); });
    const auto count = static_cast<std::size_t>(end - rest.begin());
    _taken += count;
    return rest.first(count);
}

} // namespace engine::gl
