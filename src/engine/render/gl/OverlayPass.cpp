/*
 * Gathers the corners of successive batches into one list and draws them together. `Draw` filters
 * the batches and flushes before a texture slot would change, `Add` converts vertices, and `Flush`
 * draws and resets the list and both slots. Batches are never reordered, so later ones blend over
 * earlier ones.
 */
#include "engine/render/gl/OverlayPass.h"

namespace engine::gl {
namespace {

constexpr int ClipSides = 4;

} // namespace

void OverlayPass::Draw(std::span<const OverlayBatch> batches, OverlaySpace space,
                       const View& view) {
    for (const OverlayBatch& batch : batches) {
        if (batch.space != space || !view.Shows(batch.layer)) continue;
        if (batch.texture) {
            // A reference, so that `Flush` clears the slot itself before it is filled again.
            // Batches without a texture fit into any call.
            const Texture*& slot = batch.isDistanceField ? _glyphs : _picture;
            if (slot && slot != batch.texture) Flush();
            slot = batch.texture;
        }
        Add(batch);
    }
    Flush();
}

void OverlayPass::Add(const OverlayBatch& batch) {
    const bool isGlyph = batch.texture && batch.isDistanceField;
    // Pictures give (1, 0), glyphs (0, 1) and plain colour (0, 0).
    const Vec2 kind(batch.texture && !isGlyph, isGlyph);
    for (const OverlayVertex& vertex : batch.vertices) {
        const Vec2 point(vertex.position);
        _corners.push_back(
            {TransformPoint(batch.model, vertex.position),
             batch.clip ? Vec4(point - batch.clip->min, batch.clip->max - point) : Vec4(1.0f),
             {vertex.uv, kind},
             Pixel::From(vertex.color)});
    }
}

void OverlayPass::Flush() {
    if (!_corners.empty()) {
        if (_picture) _device.Bind(*_picture, Unit::Picture, GL_CLAMP_TO_EDGE);
        if (_glyphs) _device.Bind(*_glyphs, Unit::Second, GL_CLAMP_TO_EDGE);
        _device.Use("Overlay", {When(_picture, "PICTURES"), When(_glyphs, "GLYPHS")});
        _device.SetState({.mix = DrawState::Mix::Alpha, .testsDepth = false, .isTwoSided = true});
        _geometry.SetVertices(_corners);
        for (int side = 0; side < ClipSides; ++side) {
            glEnable(GL_CLIP_DISTANCE0 + side);
        }
        _device.DrawUnindexed(_geometry, 0, _corners.size());
        // Clipping is context state, and would otherwise affect later draws whose shaders write no
        // clip distances.
        for (int side = 0; side < ClipSides; ++side) {
            glDisable(GL_CLIP_DISTANCE0 + side);
        }
    }
    _corners.clear();
    _picture = _glyphs = nullptr;
}

} // namespace engine::gl
