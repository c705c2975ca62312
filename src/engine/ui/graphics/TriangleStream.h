#pragma once

#include "engine/render/Overlay.h"

namespace engine {

using UiVertex = OverlayVertex;

/// A graphic's mesh in its own space: three vertices for each triangle, none shared.
using TriangleStream = std::vector<UiVertex>;

inline constexpr Rect WholeTexture{{0, 0}, {1, 1}};

/// Six vertices: bottom left, top left, top right, top right, bottom right, bottom left.
void AppendQuad(TriangleStream& mesh, const Rect& place, const Rect& uv, Color color);

/// Stretches the middle of a picture and keeps its border. Both borders are left, bottom, right,
/// top; one in the units of `place`, the other in texture coordinates.
void AppendNineSlice(TriangleStream& mesh, const Rect& place, Vec4 border, Vec4 uvBorder,
                     Color color);

/// These two have smooth edges and are drawn from the `GlyphAtlas`.
void AppendRoundedRect(TriangleStream& mesh, const Rect& place, float radius, Color color);
void AppendRoundedOutline(TriangleStream& mesh, const Rect& place, float radius, float width,
                          Color color);

/// Cuts away all that lies behind the line through `point`, as seen along `normal`.
void KeepHalfPlane(TriangleStream& mesh, Vec2 point, Vec2 normal);
/// Keeps the `share` of a full turn about `center` that starts at the top and runs clockwise.
void KeepSector(TriangleStream& mesh, Vec2 center, float share);

UiVertex BlendVertices(const UiVertex& from, const UiVertex& to, float t);

} // namespace engine
