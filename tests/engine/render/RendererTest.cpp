/*
 * Draws small scenes into an offscreen surface, reads the picture back and compares pixels, draw
 * calls and triangles. Most tests spawn objects, call Draw, which steps the world before it
 * renders, and then look at the captured picture by pixel or by world point. Panels feeds overlays
 * in by hand, and Eye windows stand in for a headset. Pixel rows count upward from the bottom, as
 * the camera's screen positions do.
 */
#include "engine/render/Renderer.h"

#include "engine/device/Input.h"
#include "engine/render/Graphics.h"
#include "engine/render/Overlay.h"
#include "engine/render/RenderTypes.h"
#include "engine/render/Surface.h"
#include "engine/render/components/Camera.h"
#include "engine/render/components/MeshRenderer.h"
#include "engine/render/gl/Objects.h"
#include "engine/terrain/Terrain.h"
#include "support/WorldTest.h"

#include <epoxy/gl.h>
#include <fmt/core.h>
#include <sys/mman.h>
#include <unistd.h>

namespace engine {
namespace {

constexpr Int2 Size{192, 128};
constexpr Pixel Red{255, 0, 0};
constexpr Pixel Green{0, 255, 0};
constexpr Pixel Blue{0, 0, 255};
constexpr Pixel Black{0, 0, 0};

/// Rectangles of overlay, as an interface would hand them over.
class Panels : public OverlaySource {
public:
    // The list holds a plain pointer, so the destructor has to take it out again before the panels
    // are gone.
    Panels() { Graphics::Get().Active().overlays.push_back(this); }
    ~Panels() override { std::erase(Graphics::Get().Active().overlays, this); }

    // The reference returned is good until the next call, which may move the batches. The vertices
    // are kept in a member too: when the outer list grows, the inner vectors move but their
    // elements stay where they are.
    OverlayBatch& Add(Rect rect, float z, Pixel color) {
        auto& vertices = _vertices.emplace_back();
        // The six corners make two triangles. Each serves both as texture coordinate and as the
        // fraction of the rectangle's size that gives the position.
        for (const Vec2& uv : {Vec2(0, 0), {0, 1}, {1, 1}, {1, 1}, {1, 0}, {0, 0}}) {
            vertices.push_back({Vec3(rect.min + rect.Size() * uv, z), uv, color.ToColor()});
        }
        return _batches.emplace_back(vertices);
    }
    void CollectOverlays(Vec3, std::vector<OverlayBatch>& batches) override {
        batches.insert(batches.end(), _batches.begin(), _batches.end());
    }

private:
    std::vector<std::vector<OverlayVertex>> _vertices;
    std::vector<OverlayBatch> _batches;
};

class RendererTest : public support::WorldTest {
protected:
    // The screen size must equal the picture's, or At would look up the wrong pixels. The haze is
    // pushed far away so that it does not tint colours that are compared exactly.
    RendererTest() {
        RegisterRenderTypes(Types());
        RegisterTerrainTypes(Types());
        InputFeed::SetScreenSize(Size);
        camera =
            Spawn(R"({"tag": "MainCamera", "Camera": {}, "Atmosphere": {"hazeDistance": 1e9}})")
                .Find<Camera>();
    }

    /// An unlit square that faces the camera.
    static SceneObject& Square(Vec3 position, float size, std::string_view material) {
        // Doubled braces come out of fmt as single ones. The material text is spliced in after
        // "lit", so it has to be a bare list of JSON members without braces.
        return Spawn(fmt::format(
            R"({{"position": [{}, {}, {}], "scale": {},
                 "MeshRenderer": {{"mesh": "Quad", "material": {{"lit": false, {}}}}}}})",
            position.x, position.y, position.z, size, material));
    }
    void AddPicture(const std::string& path, Pixel color) {
        AddFile(path, Image({4, 4}, color).EncodePng());
    }

    // With eyes, the size is that of one eye and the picture holds them side by side. The captured
    // picture stays for At and Middle until the next call.
    DrawStats Draw(std::span<const Eye> eyes = {}) {
        Step();
        const DrawStats stats = eyes.empty() ? renderer.Draw(Size) : renderer.Draw(Size, eyes);
        picture = renderer.Capture();
        return stats;
    }
    // This projects through the window's camera, so it fits pictures drawn without eyes, and the
    // point must be in view. Tests that destroy the camera have to read the picture by pixel
    // instead.
    Pixel At(Vec3 point) const {
        const Int2 pixel(camera->WorldToScreen(point));
        return picture.At(pixel.x, pixel.y);
    }
    Pixel Middle() const { return picture.At(Size.x / 2, Size.y / 2); }

    /// Draws eyes of `eyeSize`, shows the first in the window's mirror and reads the mirror back.
    Image ShowMirror(Int2 eyeSize) {
        const Eye eyes[2];
        Step();
        renderer.Draw(eyeSize, eyes);
        renderer.Show(Size);
        Image shown(Size);
        // Framebuffer 0 is the surface itself, where Show has put the mirror, not the target that
        // the eyes were drawn into.
        glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
        glReadPixels(0, 0, Size.x, Size.y, GL_RGBA, GL_UNSIGNED_BYTE, shown.Pixels().data());
        return shown;
    }

    // The surface comes before the renderer, so it is made first and outlives it.
    OffscreenSurface surface{Size};
    Renderer renderer;
    Camera* camera = nullptr;
    Image picture;
};

TEST_F(RendererTest, RightIsRightAndUpIsUpOnEveryQualityLevel) {
    Image corners({8, 8}, Black);
    // The sixteen steps fill two blocks of 4 by 4: red in the upper right quarter and green in the
    // upper left. The lower half stays black.
    for (int i = 0; i < 16; ++i) {
        corners.At(4 + i % 4, 4 + i / 4) = Red;
        corners.At(i % 4, 4 + i / 4) = Green;
    }
    AddFile("corners.png", corners.EncodePng());
    Square({0, 0, 5}, 4, R"("texture": "corners.png")");
    Square({4, -2, 5}, 1, R"("_Color": "#0000ff")");
    // A camera's scale must not reach its view. The zero would make a matrix that includes it
    // impossible to invert.
    camera->Object().SetLocalScale({0.001f, 3, 0});

    for (int level = 0; level < Graphics::QualityLevels; ++level) {
        Graphics::Get().SetQualityLevel(level);
        Draw();
        // The square spans about 89 pixels around (96, 64), so the middle of its upper right
        // quarter lies 22 pixels to the right and 22 up.
        EXPECT_EQ(picture.At(118, 86), Red);
        EXPECT_EQ(picture.At(74, 86), Green);
        EXPECT_EQ(picture.At(118, 42), Black);
        EXPECT_EQ(picture.At(184, 20), Blue);
        EXPECT_EQ(At({4, -2, 5}), Blue);
    }
}

TEST_F(RendererTest, StagesCoverEachOtherWhateverTheirDepth) {
    // This white square is the world and fills the view. The next one is nearer and the reticle
    // far behind, yet both have to show over it.
    Square({0, 0, 1}, 9, R"("_Color": "#ffffff")");
    Square({0, 0, 0.05f}, 0.05f, R"("_Color": "#000000", "blend": "Alpha", "stage": "Fade")");
    Square({0, 0, 5000}, 500, R"("_Color": "#00ff00", "stage": "Reticle")");
    Panels panels;
    panels.Add({{95, 0}, {192, 128}}, 0, Blue).space = OverlaySpace::Screen;
    panels.Add({Vec2(-5), Vec2(5)}, 20, Red);
    Draw();

    // Going right along the middle row, each sample lies where one more layer has begun: the
    // world, the fade from about 41, the panel in the world from 68, the reticle from 90 and the
    // screen's panel from 95.
    EXPECT_EQ(picture.At(5, 64), Pixel());
    EXPECT_EQ(picture.At(50, 64), Black);
    EXPECT_EQ(picture.At(80, 64), Red);
    EXPECT_EQ(picture.At(93, 64), Green);
    EXPECT_EQ(picture.At(98, 64), Blue);
}

TEST_F(RendererTest, AnOpaqueVeilOverTheViewLooksTheSameWithoutTheWorldBehindIt) {
    for (int i = 0; i < 5; ++i) {
        Square({i - 2.0f, 0, 3}, 0.8f, R"("_Color": "#ffffff")");
    }
    Square({0, 0, 5000}, 500, R"("_Color": "#00ff00", "stage": "Reticle")");
    Panels panels;
    panels.Add({Vec2(-5), Vec2(5)}, 20, Red);
    // Both veils look alike. The flag alone tells the renderer that it may leave out what lies
    // behind.
    const auto veil = [&](bool covers) {
        return Square({0, 0, 0.5f}, 50,
                      fmt::format(R"("_Color": "#000000", "blend": "Alpha", "stage": "Fade",
                                     "coversView": {})",
                                  covers))
            .Find<MeshRenderer>();
    };

    MeshRenderer* const plain = veil(false);
    const DrawStats behind = Draw();
    const Image seen = picture;
    // A headset's two eyes, wider than the screen, are veiled as one.
    const Rect window{{-1.2f, -1.2f}, {1.2f, 1.2f}};
    const Eye eyes[] = {{.position = {-0.032f, 0, 0}, .window = window},
                        {.position = {0.032f, 0, 0}, .window = window}};
    const DrawStats behindBoth = Draw(eyes);
    // The plain veil has to go first, or it would still darken the view once the covering one
    // turns transparent.
    DestroyNow(plain->Object());
    MeshRenderer* const covering = veil(true);
    const DrawStats veiled = Draw();
    EXPECT_TRUE(std::ranges::equal(picture.Pixels(), seen.Pixels()));
    // The reticle and the panel belong in front of the veil, so leaving out the world must not
    // take them along.
    EXPECT_EQ(Middle(), Green);
    EXPECT_LT(veiled.drawCalls, behind.drawCalls);
    EXPECT_LT(Draw(eyes).drawCalls, behindBoth.drawCalls) << "both eyes";

    // Once it lets anything through, the world is drawn again.
    covering->OwnMaterial().color.a = 0.5f;
    Draw();
    // Half of the white square comes through the black veil.
    EXPECT_NEAR(At({-2, 0, 3}).g, 128, 2);

    // So does it once it leaves part of the view open, as masks that frame a view do.
    covering->OwnMaterial().color.a = 1.0f;
    // The veil's left edge is now at 25.2 - 25 = 0.2, some 44 pixels right of the middle, so the
    // leftmost square is uncovered although the flag is still set.
    covering->Object().SetLocalPosition({25.2f, 0, 0.5f});
    Draw();
    EXPECT_EQ(At({-2, 0, 3}).g, 255);
}

TEST_F(RendererTest, OverlaysClipAndShareCallsBetweenPicturesAndGlyphs) {
    // With no camera there is no world to draw, so the call counted below is the overlays' own.
    DestroyNow(camera->Object());
    const auto red = std::make_shared<Texture>(Image({2, 2}, Red));
    Image field({2, 1});
    // The left texel is fully outside the glyph and the right one, white by default, fully inside.
    field.At(0, 0).a = 0;
    const auto glyph = std::make_shared<Texture>(field);

    Panels panels;
    OverlayBatch* batch = &panels.Add({{0, 0}, {192, 40}}, 0, {});
    *batch = {.vertices = batch->vertices,
              .texture = red.get(),
              .clip = Rect{{20, 0}, {60, 30}},
              .space = OverlaySpace::Screen};
    // The pointer is taken anew because adding a panel may have moved the first batch.
    batch = &panels.Add({{0, 60}, {192, 128}}, 0, Green);
    *batch = {.vertices = batch->vertices,
              .texture = glyph.get(),
              .isDistanceField = true,
              .space = OverlaySpace::Screen};

    EXPECT_EQ(Draw().drawCalls, 1);
    EXPECT_EQ(picture.At(40, 20), Red);
    EXPECT_EQ(picture.At(70, 20), Black);
    // This pixel is inside the panel, which is 40 high, but above the clip, which ends at 30.
    EXPECT_EQ(picture.At(40, 35), Black);
    // Two texels spread over the whole picture still give an edge a few pixels wide.
    EXPECT_EQ(picture.At(93, 90), Black);
    // The value between the two texels passes one half at column 96, so three pixels to either
    // side must already be plain.
    EXPECT_EQ(picture.At(99, 90), Green);

    red->Edit() = Image({2, 2}, Blue);
    Draw();
    EXPECT_EQ(picture.At(40, 20), Blue);
}

TEST_F(RendererTest, AnEditedBandOfRowsIsAllThatIsSentAgain) {
    DestroyNow(camera->Object());
    // Four bands of two rows each, a band 32 pixels high on the screen.
    const auto bands = std::make_shared<Texture>(Image({1, 8}, Red));
    Panels panels;
    OverlayBatch* batch = &panels.Add({{0, 0}, {192, 128}}, 0, {});
    *batch = {.vertices = batch->vertices, .texture = bands.get(), .space = OverlaySpace::Screen};
    // The sample falls midway between a band's two rows, where filtering mixes nothing from the
    // neighbouring bands.
    const auto band = [&](int index) { return picture.At(96, 32 * index + 16); };
    // The span's end is not included, so {2, 4} names rows 2 and 3, which are band 1.
    const auto paint = [&](Texture::Span rows, Pixel color) {
        Image& image = bands->Edit(rows);
        for (int y = rows.begin; y < rows.end; ++y)
            image.At(0, y) = color;
    };
    Draw();
    ASSERT_EQ(band(0), Red);

    // Two edits before the next picture both arrive.
    paint({2, 4}, Green);
    paint({6, 8}, Blue);
    Draw();
    EXPECT_EQ(band(0), Red);
    EXPECT_EQ(band(1), Green);
    EXPECT_EQ(band(2), Red);
    EXPECT_EQ(band(3), Blue);

    // A row changed behind the texture's back shows that only the named band was sent.
    Image& hidden = bands->Edit({0, 0});
    // The empty span gave access to the image without naming a row, so nothing tells the renderer
    // of this change.
    hidden.At(0, 0) = hidden.At(0, 1) = Blue;
    paint({2, 4}, Red);
    Draw();
    EXPECT_EQ(band(0), Red);
    EXPECT_EQ(band(1), Red);

    // Many edits between pictures are merged, not sent whole; a whole edit sends everything.
    for (int i = 0; i < 40; ++i)
        paint({6, 8}, i % 2 ? Green : Blue);
    Draw();
    // Had the forty edits grown into a whole upload, the hidden blue would appear here.
    EXPECT_EQ(band(0), Red);
    // The last edit has i = 39, which is odd and so paints green.
    EXPECT_EQ(band(3), Green);
    // Without a span the edit names the whole image, and the blue hidden since earlier finally
    // arrives.
    bands->Edit();
    Draw();
    EXPECT_EQ(band(0), Blue);
    EXPECT_EQ(band(3), Green);
}

TEST_F(RendererTest, APatchSentAgainReachesEveryLevelOfTheTexture) {
    // Odd sides, so that no level is a plain half of the one before.
    Image image({37, 21}, Red);
    gl::DeviceTexture texture(gl::Filter::Mipmapped);
    texture.Upload(image);
    const auto onDevice = [&](int level, Int2 size) {
        Image read(size);
        // The call is made for its side effect: glGetTexImage reads from the texture that is bound
        // at the time.
        texture.Edit();
        glGetTexImage(GL_TEXTURE_2D, level, GL_RGBA, GL_UNSIGNED_BYTE, read.Pixels().data());
        return read;
    };
    // The image in memory is changed as well, since the upload reads the area from it and the
    // expected levels are built from it at the end.
    const auto paint = [&](gl::PixelArea area, Pixel color) {
        for (int y = area.origin.y; y < area.origin.y + area.size.y; ++y) {
            for (int x = area.origin.x; x < area.origin.x + area.size.x; ++x) {
                image.At(x, y) = color;
            }
        }
        texture.Upload(image, area);
    };
    // The first sends every level, the second only what it covers.
    paint({{3, 5}, {6, 4}}, Green);
    // 20 + 17 = 37, so this patch ends at the right border, where an odd width leaves a column
    // over when halved.
    paint({{20, 1}, {17, 13}}, Blue);
    const gl::MipChain expected(image);
    EXPECT_TRUE(std::ranges::equal(onDevice(0, image.Size()).Pixels(), image.Pixels()));
    for (std::size_t index = 0; index < expected.Levels().size(); ++index) {
        const Image& level = expected.Levels()[index];
        // The chain leaves out the full image, so its index 0 is level 1 on the device.
        EXPECT_TRUE(std::ranges::equal(onDevice(static_cast<int>(index + 1), level.Size()).Pixels(),
                                       level.Pixels()))
            << "level " << index + 1;
    }
}

TEST_F(RendererTest, ShadowsFallAwayFromTheSunOnTheUpperLevelsOnly) {
    camera->Object().SetPose({0, 12, -12}, FromEuler(45, 0, 0));
    // The light falls along +x at 45 degrees, so the shadow of a cube 5 up lands around x = 5.
    Spawn(R"({"rotation": [45, 90, 0], "Light": {}, "Terrain": {}})");
    Spawn(R"({"position": [0, 5, 0], "scale": 3, "MeshRenderer": {"mesh": "Cube"}})");
    for (const auto& [level, hasShadows] : {std::pair(0, false), {1, true}, {2, true}}) {
        Graphics::Get().SetQualityLevel(level);
        Draw();
        // The point at -5 is the lit reference. Being a fifth darker counts as shadow, which
        // leaves room for differences in shading between levels.
        EXPECT_EQ(At({5, 0, 0}).g < At({-5, 0, 0}).g * 0.8, hasShadows) << level;
    }
}

TEST_F(RendererTest, GroundDividesWeightsByTheirSumAndShowsLaterCraters) {
    AddPicture("red.png", Red);
    AddPicture("blue.png", Blue);
    Terrain& terrain = *Spawn(R"({"Terrain": {}})").Find<Terrain>();
    terrain.SetData({.heights = HeightField(64, 33),
                     .layers = {{"red.png"}, {"missing.png"}, {"blue.png"}},
                     .splat = SplatMap(32)});
    camera->Object().SetPose({0, 50, 0}, FromEuler(90, 0, 0));
    Draw();
    const Pixel plain = At({10, 0, 10});
    // A layer whose picture cannot be found is reported once and does not keep the ground from
    // being drawn.
    EXPECT_EQ(log.Count("missing.png"), 1);

    // The 32 cells of 2 m start at -32, so cells 18 to 23 reach from 4 to 16 m and (10, 10) is the
    // middle of the patch. The weights add up to 1.414, and dividing by that makes each one half.
    terrain.Splat().SetPatch({{18, 18}, {6, 6}},
                             std::vector(36, SplatMap::Weights{0.707f, 0, 0.707f}));
    Draw();
    EXPECT_NEAR(At({10, 0, 10}).r, plain.r / 2, 2);
    EXPECT_GT(At({10, 0, 10}).b, 40);
    // The same distance to other sides of the centre shows that the patch landed in the right
    // quarter and nowhere else.
    EXPECT_EQ(At({-10, 0, 10}), plain);
    EXPECT_EQ(At({10, 0, -10}), plain);
}

TEST_F(RendererTest, FarTreesBecomeBillboardsThatLookTheSame) {
    Spawn(R"({"rotation": [30, 20, 0], "Light": {"shadowStrength": 0}})");
    Terrain& terrain = *Spawn(R"({"Terrain": {}})").Find<Terrain>();
    terrain.SetData({.heights = HeightField(256, 33),
                     .treeKinds = {{"Sphere"}},
                     .trees = {{.position = {0, 0, 60}, .scale = 40}}});
    camera->Object().SetPosition({0, 8, 0});
    const int meshTriangles = Draw().triangles;
    const Pixel mesh = Middle();

    // No tree may use its mesh now, so the same tree at the same distance turns into a billboard
    // and the two pictures can be compared.
    terrain.SetMaxMeshTrees(0);
    EXPECT_LT(Draw().triangles, meshTriangles - 200);
    EXPECT_NEAR(Middle().r, mesh.r, 30);
    // With the tree gone the middle darkens, which proves that the two earlier samples hit the
    // tree and not the background.
    terrain.SetDrawsFoliage(false);
    Draw();
    EXPECT_LT(Middle().r, mesh.r - 30);
}

TEST_F(RendererTest, CrowdsOfTintedMeshesTakeFewCallsAndNoneOutOfSight) {
    const DrawStats empty = Draw();
    for (int i = 0; i < 300; ++i) {
        // The crowd has 20 columns from x = -10 to 9 and 15 rows from y = -7 to 7.
        SceneObject& object = Square({i % 20 - 10, i / 20 - 7, 14}, 0.9f, R"("_Color": "#ff0000")");
        if (i % 2 == 0) object.Find<MeshRenderer>()->SetMesh(Assets::Load<Mesh>("Sphere"));
        if (i % 20 >= 10) object.Find<MeshRenderer>()->OwnMaterial().color = Green.ToColor();
    }
    // Quads and spheres take one call each. The tints, and even materials of their own, must not
    // split them further.
    EXPECT_EQ(Draw().drawCalls, empty.drawCalls + 2);
    // Columns alternate between the shapes, so x = 1 tests a quad and x = 2 a sphere.
    for (const float x : {1.0f, 2.0f}) {
        EXPECT_EQ(At({-x, 0, 14}), Red);
        EXPECT_EQ(At({x, 0, 14}), Green);
    }
    camera->Object().SetEuler({0, 180, 0});
    // Equal triangles show that the crowd behind the camera was dropped before drawing, not merely
    // clipped.
    EXPECT_EQ(Draw().triangles, empty.triangles);
}

TEST_F(RendererTest, OtherCamerasDrawIntoTexturesOrTakeOverTheScreen) {
    Square({0, 0, 9}, 99, R"("_Color": "#0000ff")");
    Square({0, 0, 8}, 1, R"("_Color": "#ff0000")");
    // The lens shows what its parent camera sees, and its disc reaches about 28 pixels from the
    // middle.
    SceneObject& scope = Spawn(R"({"Camera": {"magnification": 20, "pictureSize": [32, 32]},
        "children": {"Lens": {"position": [0, 0, 2],
            "MeshRenderer": {"mesh": "Disc", "material": {"lit": false}, "pictureOf": ".."}}}})");
    Draw();
    // Unmagnified, the red square ends about 7 pixels from the middle. Pixel 116 is 20 away and is
    // red only through the lens, while 140 lies outside it.
    EXPECT_EQ(picture.At(116, 64), Red);
    EXPECT_EQ(picture.At(140, 64), Blue);

    scope.SetActive(false);
    Draw();
    EXPECT_EQ(picture.At(116, 64), Blue);
    // This camera has no texture to draw into, and its higher order puts it before the main one.
    // Magnified five times, the red square reaches 35 pixels from the middle.
    Spawn(R"({"Camera": {"magnification": 5, "order": 1}})");
    Draw();
    EXPECT_EQ(picture.At(116, 64), Red);
}

TEST_F(RendererTest, EyesSeeNearThingsShiftedTowardTheNose) {
    Square({0, 0, 0.5f}, 0.05f, R"("_Color": "#ff0000")");
    const Rect window{Vec2(-0.5f), Vec2(0.5f)};
    const Eye eyes[] = {{.position = {-0.05f, 0, 0}, .window = window},
                        {.position = {0.05f, 0, 0}, .window = window}};
    Draw(eyes);
    EXPECT_EQ(picture.Width(), 2 * Size.x);
    // An eye 0.05 to the left sees the square at depth 0.5 shifted by 0.1 of the window's width,
    // or 19 pixels: 96 + 19 = 115. The right eye mirrors that, 96 - 19 = 77.
    EXPECT_EQ(picture.At(115, 64), Red);
    EXPECT_EQ(picture.At(Size.x + 77, 64), Red);
    // In a window that is off centre, straight ahead lies a quarter of the way across and three
    // quarters up, at (48, 96).
    const Eye aside[] = {{.window = {{-0.25f, -0.75f}, {0.75f, 0.25f}}}};
    Draw(aside);
    EXPECT_EQ(picture.At(48, 96), Red);
}

TEST_F(RendererTest, EyesDrawnTogetherEachSeeAllOfTheirOwnAndTheScreensPanels) {
    Square({4.5f, 0, 10}, 0.5f, R"("_Color": "#ff0000")");
    Panels panels;
    panels.Add({{10, 10}, {20, 20}}, 0, Blue).space = OverlaySpace::Screen;
    // Only the right eye sees as far to the right as the square.
    const Eye eyes[] = {{.position = {-0.05f, 0, 0}, .window = {{-0.5f, -0.5f}, {0.3f, 0.5f}}},
                        {.position = {0.05f, 0, 0}, .window = {{-0.3f, -0.5f}, {0.5f, 0.5f}}}};
    Draw(eyes);
    EXPECT_EQ(picture.At(Size.x + 178, 64), Red);
    // The whole row is searched, because a square meant for the right eye could spill into the
    // left half at an unexpected column.
    for (int x = 0; x < Size.x; ++x) {
        ASSERT_NE(picture.At(x, 64), Red) << x;
    }
    EXPECT_EQ(picture.At(15, 15), Blue);
    EXPECT_EQ(picture.At(Size.x + 15, 15), Blue);
}

TEST_F(RendererTest, TheMirrorShowsTheFirstEyeUndistortedOverTheWholeSurface) {
    DestroyNow(camera->Object());
    Panels panels;
    // The panel is 10 pixels wide around (32, 64), the middle of the eye. Enlarged three times it
    // should measure 30 around the surface's middle, both ways if nothing is distorted.
    panels.Add({{27, 59}, {37, 69}}, 0, Red).space = OverlaySpace::Screen;
    // Eyes three times narrower than the surface: the middle third of their height fills it.
    const Image shown = ShowMirror({64, 128});

    // The rectangle starts inside out, so the first red pixel sets all its sides. If none is
    // found, it stays infinite and the checks fail.
    Rect red{Vec2(Infinity), Vec2(-Infinity)};
    for (int y = 0; y < Size.y; ++y) {
        for (int x = 0; x < Size.x; ++x) {
            if (shown.At(x, y).r < 128) continue;
            red.min = glm::min(red.min, Vec2(x, y));
            // The far edge of a pixel is one past its index, so that the width counts whole
            // pixels.
            red.max = glm::max(red.max, Vec2(x + 1, y + 1));
        }
    }
    EXPECT_NEAR(red.Width(), 30, 1.5f);
    EXPECT_NEAR(red.Height(), 30, 1.5f);
    EXPECT_NEAR(red.Center().x, 96, 1.5f);
    EXPECT_NEAR(red.Center().y, 64, 1.5f);
}

TEST_F(RendererTest, AMirrorSmallerThanTheEyeShowsTheMeanOfWhatEachPixelCovers) {
    DestroyNow(camera->Object());
    Panels panels;
    // A stripe of one pixel of eyes four times larger than the surface.
    panels.Add({{385, 0}, {386, 512}}, 0, Red).space = OverlaySpace::Screen;
    const Image shown = ShowMirror({768, 512});

    // A quarter of one pixel in each row, not a sample that hits or misses it.
    for (const int y : {0, Size.y / 2, Size.y - 1}) {
        int red = 0;
        for (int x = 0; x < Size.x; ++x) {
            // Summing the row allows a filter to spread the stripe over neighbouring pixels, as
            // long as the total stays 255 / 4 = 64.
            red += shown.At(x, y).r;
        }
        EXPECT_NEAR(red, 64, 12) << "row " << y;
    }
}

TEST_F(RendererTest, ParticlesCoverOrGlowAndHideBehindMeshes) {
    Square({0, 0, 12}, 99, R"("_Color": "#0000ff")");
    // The wall stands at z = 12: the first two particles are in front of it and the third, at 15,
    // is behind.
    for (const auto& [x, z, glow] : {std::tuple(-4, 10, 0), {0, 10, 1}, {6, 15, 0}}) {
        Spawn(fmt::format(
            R"({{"position": [{}, 0, {}], "ParticleSystem": {{"burst": 1, "speed": 0, "size": 3,
            "color": "#ff0000", "glow": {}, "lit": false, "fadeIn": 0}}}})",
            x, z, glow));
    }
    Draw();
    EXPECT_EQ(At({-4, 0, 10}), Red);
    // Glow adds its red to the blue of the wall instead of replacing it.
    EXPECT_EQ(At({0, 0, 10}), (Pixel{255, 0, 255}));
    EXPECT_EQ(At({6, 0, 15}), Blue);
}

#if defined(__GLIBC__) && !defined(__SANITIZE_ADDRESS__)
/// The addresses of blocks that were written and freed again, in the middle of the heap.
std::vector<std::uintptr_t> FreedBlocks(std::size_t size) {
    // Small enough for the heap, too large for the allocator's caches of small blocks.
    constexpr int Count = 64;
    std::vector<char*> blocks;
    for (int i = 0; i < Count; ++i) {
        blocks.push_back(static_cast<char*>(std::malloc(size)));
        // Writing to the block makes the system back its pages with memory. Untouched pages might
        // not be resident at all.
        std::fill_n(blocks.back(), size, 'x');
    }
    // One more that stays, or the freed ones would join the heap's end, which goes back at once.
    static std::vector<void*> fences;
    // The static list keeps the block reachable and allocated for the rest of the run, one more
    // for each call.
    fences.push_back(std::malloc(size));
    std::vector<std::uintptr_t> addresses;
    for (char* const block : blocks) {
        // The address is stored as a number before the block is freed, since it is later used to
        // ask about the pages, not to reach the content.
        addresses.push_back(reinterpret_cast<std::uintptr_t>(block));
        std::free(block);
    }
    return addresses;
}

/// Of the pages that lie wholly within the blocks, the share that is in memory.
double ResidentShare(const std::vector<std::uintptr_t>& blocks, std::size_t size) {
    const auto page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
    int pages = 0;
    int resident = 0;
    for (const std::uintptr_t block : blocks) {
        // The start is rounded up to a whole page. With pages of 4096 bytes, a block of 32 KiB at
        // 0x1010 counts from 0x2000 and holds seven pages, because its two ends may share theirs
        // with other blocks.
        for (std::uintptr_t start = (block + page - 1) / page * page; start + page <= block + size;
             start += page) {
            // If mincore fails, as it does for an unmapped range, the zero remains and the page
            // counts as not in memory.
            unsigned char isResident = 0;
            mincore(reinterpret_cast<void*>(start), page, &isResident);
            ++pages;
            // Just the lowest bit tells whether the page is resident.
            resident += isResident & 1;
        }
    }
    return static_cast<double>(resident) / pages;
}

TEST_F(RendererTest, TheFirstPictureOfANewSceneHandsBackWhatWasFreedBeforeIt) {
    constexpr std::size_t BlockSize = 32 * 1024;
    Draw();
    LoadScene(R"({"children": {"Camera": {"tag": "MainCamera", "Camera": {}}}})");
    // The scene manager has handed memory back by the end of this frame.
    Step();

    std::vector<std::uintptr_t> freed = FreedBlocks(BlockSize);
    // Freeing alone must leave the pages in memory, or the drop after the next picture would prove
    // nothing.
    EXPECT_GT(ResidentShare(freed, BlockSize), 0.9);
    Draw();
    EXPECT_LT(ResidentShare(freed, BlockSize), 0.5);

    // Handing back is for a new scene, not for every picture.
    freed = FreedBlocks(BlockSize);
    Draw();
    EXPECT_GT(ResidentShare(freed, BlockSize), 0.9);
}
#endif

} // namespace
} // namespace engine
