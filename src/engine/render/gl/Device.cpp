/*
 * Keeps the OpenGL state and the copies of textures that the passes share, compiles shaders when
 * they are first asked for and counts the draw calls. A pass sets a view, then a shader, its
 * textures and the draw state, and then draws; all of these stay in force until they are set
 * again. Each way of drawing goes through `InEachView`, which repeats the call for several views
 * if `SetViews` was the last to set them. `FinishPicture` closes the round by refilling the
 * texture allowance and dropping copies whose source is gone.
 */
#include "engine/render/gl/Device.h"

#include "engine/core/Random.h"
#include "engine/core/Text.h"

#include <fmt/core.h>

namespace engine::gl {
namespace {

constexpr int MaxLamps = 4;

/// The block `View` of Common.glsl, laid out by the std140 rules.
struct ViewUniforms {
    Mat4 viewProjection;
    Mat4 shadowProjection;
    // A vector of three starts on a 16-byte boundary in std140, so the fourth slot would be lost.
    // It carries a single number instead. The order of the fields must match the block in the
    // shader.
    Vec4 eyeAndTime;
    Vec4 toSunAndShadowTexel;
    Vec4 sunLightAndShadowRange;
    Vec4 skyLightAndHazeDensity;
    Vec4 groundLightAndLampCount;
    Vec4 hazeColorAndShadowStrength;
    Vec4 glowColorAndCloudCover;
    Vec4 zenithColor;
    Vec4 wind;
    std::array<Vec4, MaxLamps> lampSpheres;
    std::array<Vec4, MaxLamps> lampLights;
};

// Puts an unrelated number into the alpha slot, so the color's own alpha is lost.
Vec4 Pack(Color color, float extra) {
    return color.WithAlpha(extra).ToVec4();
}

/// Adds one octave of billows to a tiling field: rounded heaps around scattered points.
void AddBillows(std::vector<float>& field, int size, int cells, float strength) {
    // Seeding with the cell count gives the same noise on each run, yet another pattern for each
    // octave.
    RandomSource random(static_cast<std::uint64_t>(cells));
    const int cellSize = size / cells;
    std::vector<float> heaps(field.size());
    for (int cell = 0; cell < cells * cells; ++cell) {
        const Int2 center = Int2(cell % cells, cell / cells) * cellSize +
                            Int2(random.Range(0, cellSize), random.Range(0, cellSize));
        const float height = random.Range(0.55f, 1.0f);
        for (int y = -cellSize; y <= cellSize; ++y) {
            for (int x = -cellSize; x <= cellSize; ++x) {
                // A heap reaches over the edge and comes in again at the opposite side, which
                // makes the field tile. Adding `size` first keeps the remainder from being
                // negative: with a size of 512, a column of -20 becomes 492.
                float& heap =
                    heaps[(center.y + y + size) % size * size + (center.x + x + size) % size];
                // The higher heap wins instead of the sum, so heaps meet in creases. Beyond
                // `cellSize` from the center the term is negative and the zero that `heaps` starts
                // with stays.
                heap = std::max(heap, height * (1.0f - SqrLength(Vec2(x, y)) / Square(cellSize)));
            }
        }
    }
    for (std::size_t i = 0; i < field.size(); ++i) {
        // Taking 0.6 off lets an octave lower the field as well as raise it. At a strength of 0.5,
        // a heap of 1 adds 0.2 and a gap of 0 takes away 0.3.
        field[i] += (heaps[i] - 0.6f) * strength;
    }
}

Image MakeNoise() {
    constexpr int Size = 512;
    std::vector<float> field(Size * Size, 0.5f);
    for (const auto& [cells, strength] :
         {std::pair(4, 0.5f), {8, 0.62f}, {16, 0.34f}, {32, 0.2f}, {64, 0.11f}, {128, 0.05f}}) {
        AddBillows(field, Size, cells, strength);
    }
    const auto at = [&](int x, int y) {
        return field[(y + Size) % Size * Size + (x + Size) % Size];
    };
    Image image({Size, Size});
    for (int y = 0; y < Size; ++y) {
        for (int x = 0; x < Size; ++x) {
            // The differences span six texels and wrap like the heaps, so the slopes tile too.
            // They can be negative and are therefore stored around one half.
            const Vec2 slope =
                Vec2(at(x + 3, y) - at(x - 3, y), at(x, y + 3) - at(x, y - 3)) * 1.6f;
            image.At(x, y) = Pixel::From({at(x, y), 0.5f + slope.x, 0.5f + slope.y});
        }
    }
    return image;
}

void SetEnabled(GLenum capability, bool isEnabled) {
    isEnabled ? glEnable(capability) : glDisable(capability);
}

} // namespace

// Needs a current OpenGL context, for it asks for the renderer's name and uploads two textures at
// once.
Device::Device(ShaderSource shaders)
    : _shaders(std::move(shaders)), _name(reinterpret_cast<const char*>(glGetString(GL_RENDERER))) {
    _noise.Upload(MakeNoise());
    _standIn.Upload(Image(Int2(1), Pixel::From(Color{0.5f, 0.5f, 0.5f})));
    glFrontFace(GL_CW);
    // Equal depth passes too, so a surface can be drawn again over itself.
    glDepthFunc(GL_LEQUAL);
    glDisable(GL_DITHER);
}

void Device::LimitNewTextures(std::optional<int> perPicture) {
    // The new limit also replaces what is left for the picture under way.
    _newTexturesPerPicture = _newTexturesLeft = perPicture;
}

bool Device::IsSoftware() const {
    return Text::Contains(_name, "llvmpipe") || Text::Contains(_name, "softpipe");
}

// The key is the name followed by the defines in the order given, so the same options in another
// order compile a second program. The reference stays good while more programs are added, since
// the map does not move its elements.
const Program& Device::Use(std::string_view shader, Variant variant) {
    std::string defines;
    for (const std::string_view option : variant) {
        if (!option.empty()) defines += fmt::format("#define {}\n", option);
    }
    const std::string name(shader);
    auto found = _programs.find(name + defines);
    if (found == _programs.end()) {
        // The version has to come before all else. The line directive makes compile errors count
        // from the start of the shader's own file, not from that of the common text.
        const std::string head =
            "#version 330 core\n" + defines + _shaders("Common.glsl") + "#line 1\n";
        Program program("shaders/" + name, head + _shaders(name + ".vert"),
                        head + _shaders(name + ".frag"));
        found = _programs.emplace(name + defines, std::move(program)).first;
    }
    found->second.Use();
    return found->second;
}

void Device::Bind(const Texture& texture, Unit unit, GLenum wrap) {
    // A camera's picture goes before the texture's own image. It neither uses up the allowance nor
    // takes on `wrap`.
    if (RenderTarget* const target = _targets.Find(texture)) {
        target->Picture().Bind(unit);
        return;
    }
    if (!_textures.Find(texture) && _newTexturesLeft && (*_newTexturesLeft)-- <= 0) {
        _standIn.Bind(unit);
        return;
    }
    DeviceTexture& copy = _textures.Get(
        texture,
        [&] {
            DeviceTexture made(Filter::Mipmapped);
            made.Upload(texture.GetImage());
            return made;
        },
        // Sending only the changed rows keeps a growing atlas from stalling the picture.
        [&](DeviceTexture& made, int revision) {
            const Texture::Span rows = texture.ChangedSince(revision);
            made.Upload(texture.GetImage(),
                        {{0, rows.begin}, {texture.Size().x, rows.end - rows.begin}});
        });
    copy.SetWrap(wrap);
    copy.Bind(unit);
}

// A changed revision of the texture gives a new target, so references from earlier calls should
// not be kept.
RenderTarget& Device::TargetOf(const Texture& texture) {
    return _targets.Get(texture,
                        [&] { return RenderTarget(texture.Size(), IsSoftware() ? 1 : 4); });
}

void Device::SetView(const View& view, const Lighting& lighting, const ShadowCoverage& shadows) {
    // Without viewports a draw is made once, into whatever viewport the caller has set.
    _viewports.clear();
    if (_viewUniforms.empty()) _viewUniforms.emplace_back(Handle::Kind::Buffer);
    Upload(_viewUniforms.front(), view, lighting, shadows);
    glBindBufferBase(GL_UNIFORM_BUFFER, 0, *_viewUniforms.front());
}

void Device::SetViews(std::span<const View> views, Int2 size, const Lighting& lighting,
                      const ShadowCoverage& shadows) {
    _viewports.clear();
    // At least one view is assumed, to avoid dividing by zero. Two views in a width of 1921 get
    // 960 each, at 0 and 960, and the last column is left over.
    const Int2 share(size.x / std::max<int>(std::ssize(views), 1), size.y);
    for (std::size_t i = 0; i < views.size(); ++i) {
        if (_viewUniforms.size() <= i) _viewUniforms.emplace_back(Handle::Kind::Buffer);
        Upload(_viewUniforms[i], views[i], lighting, shadows);
        _viewports.push_back({{share.x * static_cast<int>(i), 0}, share});
    }
}

void Device::Upload(const Handle& buffer, const View& view, const Lighting& lighting,
                    const ShadowCoverage& shadows) {
    const Weather& weather = lighting.weather;
    // Lamps after the fourth are dropped, so the order in the list decides which ones shine.
    const std::size_t lampCount = std::min<std::size_t>(lighting.lamps.size(), MaxLamps);
    _hasShadows = shadows.range > 0.0f;
    // With ln 2 over the haze distance as density, an exponential falloff is down to one half at
    // just that distance. The shadow range is kept at 1 or more even without shadows, where a
    // strength of 0 is sent.
    ViewUniforms uniforms{
        view.viewProjection,
        shadows.projection,
        {view.position, lighting.time},
        {lighting.toSun, shadows.texelSize},
        {lighting.sunLight, std::max(shadows.range, 1.0f)},
        {Vec3(weather.skyLight.ToLinear()), std::numbers::ln2_v<float> / weather.hazeDistance},
        {Vec3(weather.groundLight.ToLinear()), lampCount},
        Pack(weather.hazeColor, _hasShadows ? lighting.shadowStrength : 0.0f),
        Pack(weather.glowColor, weather.cloudCover),
        weather.zenithColor.ToVec4(),
        {weather.wind, 0.0f}};
    for (std::size_t i = 0; i < lampCount; ++i) {
        uniforms.lampSpheres[i] = {lighting.lamps[i].position, lighting.lamps[i].range};
        uniforms.lampLights[i] = {lighting.lamps[i].light, 0.0f};
    }
    glBindBuffer(GL_UNIFORM_BUFFER, *buffer);
    // Giving the buffer a whole new store lets the driver leave the old one to draws still under
    // way.
    glBufferData(GL_UNIFORM_BUFFER, sizeof uniforms, &uniforms, GL_STREAM_DRAW);
}

void Device::SetState(DrawState state) {
    using enum DrawState::Mix;
    SetEnabled(GL_CULL_FACE, !state.isTwoSided);
    SetEnabled(GL_DEPTH_TEST, state.testsDepth);
    // What ignores depth is not cut off by the near and far planes either.
    SetEnabled(GL_DEPTH_CLAMP, !state.testsDepth);
    SetEnabled(GL_BLEND, state.mix != Replace);
    // Blended surfaces are tested against depth but leave none behind, so they cannot cut off what
    // is blended after them.
    glDepthMask(state.mix == Replace);
    // Premultiplied color already contains its alpha and is taken whole. The last two factors keep
    // the target's own alpha as it was.
    glBlendFuncSeparate(state.mix == Premultiplied ? GL_ONE : GL_SRC_ALPHA,
                        state.mix == Add ? GL_ONE : GL_ONE_MINUS_SRC_ALPHA, GL_ZERO, GL_ONE);
}

void Device::Clear(Color color) {
    // Clearing obeys the depth mask, which a blended draw before this may have left off.
    glDepthMask(GL_TRUE);
    glClearColor(color.r, color.g, color.b, color.a);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

void Device::Draw(const Geometry& geometry, std::size_t instances) {
    if (geometry.IndexCount() == 0) return;
    geometry.Bind();
    InEachView(geometry.IndexCount() * instances, [&] {
        glDrawElementsInstanced(GL_TRIANGLES, static_cast<GLsizei>(geometry.IndexCount()),
                                GL_UNSIGNED_INT, nullptr, static_cast<GLsizei>(instances));
    });
}

void Device::DrawRange(const Geometry& geometry, std::size_t firstIndex, std::size_t indexCount) {
    if (indexCount == 0) return;
    geometry.Bind();
    InEachView(indexCount, [&] {
        // The pointer is really an offset in bytes into the bound index buffer: index 6 starts at
        // byte 24.
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(indexCount), GL_UNSIGNED_INT,
                       reinterpret_cast<void*>(firstIndex * sizeof(std::uint32_t)));
    });
}

void Device::DrawUnindexed(const Geometry& geometry, std::size_t firstVertex,
                           std::size_t vertexCount) {
    if (vertexCount == 0) return;
    geometry.Bind();
    InEachView(vertexCount, [&] {
        glDrawArrays(GL_TRIANGLES, static_cast<GLint>(firstVertex),
                     static_cast<GLsizei>(vertexCount));
    });
}

DrawStats Device::FinishPicture() {
    _newTexturesLeft = _newTexturesPerPicture;
    _textures.DropUnused();
    _targets.DropUnused();
    return std::exchange(_stats, {});
}

template <class Call>
void Device::InEachView(std::size_t corners, Call call) {
    // A draw without viewports still counts as one. With two views, 36 corners make 2 calls and 24
    // triangles.
    const std::size_t views = std::max<std::size_t>(_viewports.size(), 1);
    for (std::size_t i = 0; i < _viewports.size(); ++i) {
        const PixelArea& area = _viewports[i];
        glViewport(area.origin.x, area.origin.y, area.size.x, area.size.y);
        glBindBufferBase(GL_UNIFORM_BUFFER, 0, *_viewUniforms[i]);
        call();
    }
    if (_viewports.empty()) call();
    _stats.drawCalls += static_cast<int>(views);
    _stats.triangles += static_cast<int>(views * corners / 3);
}

} // namespace engine::gl
