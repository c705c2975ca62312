#pragma once

#include "engine/render/DrawStats.h"
#include "engine/render/Lighting.h"
#include "engine/render/View.h"
#include "engine/render/assets/Texture.h"
#include "engine/render/gl/Objects.h"

#include <functional>
#include <optional>
#include <unordered_map>

namespace engine::gl {

/// The device's copies of things that live in ordinary memory, each kept as long as its source.
template <class Source, class Copy>
class CopyCache {
public:
    /// `make` gives a new copy of a source that was not seen before or has changed since.
    template <class Make>
    Copy& Get(const Source& source, Make make) {
        const auto found = _entries.find(&source);
        // An expired entry was made for an earlier object at the same address.
        if (found != _entries.end() && !found->second.source.expired() &&
            found->second.revision == source.Revision()) {
            return found->second.copy;
        }
        Entry entry{source.weak_from_this(), source.Revision(), make()};
        return _entries.insert_or_assign(&source, std::move(entry)).first->second.copy;
    }

    /// Like `Get`, but a copy of a source that has changed since is brought up to date by
    /// `update(copy, revision)`, given the revision the copy was made from.
    template <class Make, class Update>
    Copy& Get(const Source& source, Make make, Update update) {
        const auto found = _entries.find(&source);
        if (found != _entries.end() && !found->second.source.expired()) {
            Entry& entry = found->second;
            if (entry.revision != source.Revision()) {
                update(entry.copy, entry.revision);
                entry.revision = source.Revision();
            }
            return entry.copy;
        }
        return Get(source, make);
    }

    Copy* Find(const Source& source) {
        const auto found = _entries.find(&source);
        return found == _entries.end() || found->second.source.expired() ? nullptr
                                                                         : &found->second.copy;
    }

    void DropUnused() {
        std::erase_if(_entries, [](const auto& entry) { return entry.second.source.expired(); });
    }

private:
    struct Entry {
        std::weak_ptr<const Source> source;
        int revision;
        Copy copy;
    };

    std::unordered_map<const Source*, Entry> _entries;
};

/// Where the sun's shadow map lies. The default is no shadows at all.
struct ShadowCoverage {
    /// From the world to the map's texture coordinates and depth.
    Mat4 projection{1.0f};
    /// Metres from the camera.
    float range = 0.0f;
    float texelSize = 0.0f;
};

/// The options that a shader is compiled with; an empty name is left out.
using Variant = std::initializer_list<std::string_view>;

constexpr std::string_view When(bool holds, std::string_view option) {
    return holds ? option : std::string_view();
}

/// How a draw call meets what is already in the picture.
struct DrawState {
    enum class Mix { Replace, Alpha, Add, Premultiplied };

    Mix mix = Mix::Replace;
    bool testsDepth = true;
    bool isTwoSided = false;
};

/// What all passes share: shaders, textures, the uniforms of the view and the count of their work.
class Device {
public:
    /// Gives the text of a file in the shader folder.
    using ShaderSource = std::function<std::string(const std::string& file)>;

    explicit Device(ShaderSource shaders);

    const std::string& Name() const { return _name; }
    bool IsSoftware() const;
    /// How many textures that were never on the device a picture may bring there. Those beyond it
    /// are drawn plain grey until a later picture. None is no limit.
    void LimitNewTextures(std::optional<int> perPicture);

    const Program& Use(std::string_view shader, Variant variant = {});
    void Bind(const Texture& texture, Unit unit, GLenum wrap);
    /// Lets a camera's picture stand in for a texture.
    RenderTarget& TargetOf(const Texture& texture);
    /// Tiling noise: r is a height, g and b its slopes along u and v around one half.
    const DeviceTexture& Noise() const { return _noise; }

    /// For the draws that follow, into all of the bound target.
    void SetView(const View& view, const Lighting& lighting, const ShadowCoverage& shadows);
    /// For the draws that follow, each of which is then made once for every view, into its own
    /// equal share of a target of `size`, side by side from the left.
    void SetViews(std::span<const View> views, Int2 size, const Lighting& lighting,
                  const ShadowCoverage& shadows);
    bool HasShadows() const { return _hasShadows; }
    void SetState(DrawState state);
    void Clear(Color color);

    void Draw(const Geometry& geometry, std::size_t instances = 1);
    void DrawRange(const Geometry& geometry, std::size_t firstIndex, std::size_t indexCount);
    void DrawUnindexed(const Geometry& geometry, std::size_t firstVertex, std::size_t vertexCount);

    /// Ends a picture: gives its cost and frees the copies of what no longer exists.
    DrawStats FinishPicture();

private:
    void Upload(const Handle& buffer, const View& view, const Lighting& lighting,
                const ShadowCoverage& shadows);
    /// Makes a draw call in each view.
    template <class Call>
    void InEachView(std::size_t corners, Call call);

    ShaderSource _shaders;
    std::string _name;
    std::unordered_map<std::string, Program> _programs;
    CopyCache<Texture, DeviceTexture> _textures;
    CopyCache<Texture, RenderTarget> _targets;
    DeviceTexture _noise{Filter::Mipmapped, GL_REPEAT};
    DeviceTexture _standIn{Filter::Linear};
    std::optional<int> _newTexturesPerPicture;
    std::optional<int> _newTexturesLeft;
    std::vector<Handle> _viewUniforms;
    /// One for each view while there are several.
    std::vector<PixelArea> _viewports;
    bool _hasShadows = false;
    DrawStats _stats;
};

} // namespace engine::gl
