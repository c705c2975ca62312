#pragma once

#include "engine/render/Overlay.h"
#include "engine/render/gl/Device.h"

namespace engine::gl {

/// Draws overlay batches in their order. A call holds one picture and one glyph atlas, and ends
/// only where a batch needs another.
class OverlayPass {
public:
    explicit OverlayPass(Device& device) : _device(device) {}

    /// Draws the batches of `space` that `view` shows, in the views that the device is set to.
    void Draw(std::span<const OverlayBatch> batches, OverlaySpace space, const View& view);

private:
    struct Corner {
        /// In the world, or in pixels for the screen.
        Vec3 position;
        Vec4 margins;
        Vec4 uvAndKind;
        Pixel color;
    };

    void Add(const OverlayBatch& batch);
    void Flush();

    Device& _device;
    Geometry _geometry{{Attribute::Float3, Attribute::Float4, Attribute::Float4, Attribute::Pixel}};
    std::vector<Corner> _corners;
    const Texture* _picture = nullptr;
    const Texture* _glyphs = nullptr;
};

} // namespace engine::gl
