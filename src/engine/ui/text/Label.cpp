/*
 * Shapes a text for its rectangle and keeps the result until the box or a setting changed through
 * `ChangeShape` differs. Drawing, fitting and the height of a text without auto-sizing all go
 * through `Shaped`, so they agree on the same lines. The natural size is kept apart, as it doesn't
 * depend on the rectangle.
 */
#include "engine/ui/text/Label.h"

#include "engine/scene/reflection/TypeBuilder.h"
#include "engine/ui/text/GlyphAtlas.h"

namespace engine {
namespace {

constexpr float AutoSizeStep = 0.94f;
constexpr float SmallestSize = 1.0f;
/// As a share of the font size.
constexpr Vec2 ShadowOffset{0.05f, -0.05f};

} // namespace

void Label::Describe(TypeBuilder<Label>& type) {
    type.Extends<Graphic>()
        .Setting("text", &Label::_text)
        .Setting("font", &Label::_typeface)
        .Setting("size", &Label::_size)
        .Setting("autoSize", &Label::_autoSize)
        .Setting("align", &Label::_alignment)
        .Setting("wrap", &Label::_wraps)
        .Setting("lineSpacing", &Label::_lineSpacing)
        .Setting("letterSpacing", &Label::_letterSpacing)
        .Setting("shadow", &Label::_shadow)
        .Property("Text", &Label::GetText, &Label::SetText);
}

std::optional<float> Label::PreferredSize(UiAxis axis) {
    // Wrapping makes this height depend on the rectangle's width, so the width has to be settled
    // first. The other cases use the unwrapped size, taken at the top of the range when
    // auto-sizing.
    if (axis == VerticalAxis && !_autoSize) return Shaped().Size().y;
    if (!_naturalSize) _naturalSize = Shape(_autoSize ? _autoSize->y : _size, Infinity).Size();
    return (*_naturalSize)[axis];
}

void Label::BuildMesh(TriangleStream& mesh, const Rect& rect, Color color) {
    Shaped().AppendTo(mesh, rect, _alignment.point, color);
    if (!_shadow) return;

    // A moved copy of the triangles serves as the shadow. It fades with the text, as its alpha is
    // multiplied by that of each vertex.
    TriangleStream shadow = mesh;
    for (UiVertex& vertex : shadow) {
        vertex.position += Vec3(ShadowOffset * _size, 0.0f);
        vertex.color = _shadow->WithAlpha(_shadow->a * vertex.color.a);
    }
    // Goes in front of the text's triangles, so that the text is drawn over it.
    mesh.insert(mesh.begin(), shadow.begin(), shadow.end());
}

const Texture* Label::MeshTexture() const {
    return &GlyphAtlas::Shared().GetTexture();
}

const TextLayout& Label::Shaped() {
    const Vec2 box = GetRectangle().Size();
    // Stores the new box while comparing the old one. A cleared `_shapedFor` equals no box and so
    // forces shaping.
    if (std::exchange(_shapedFor, box) == box) return _layout;

    float size = _autoSize ? _autoSize->y : _size;
    const float smallest = _autoSize ? std::max(_autoSize->x, SmallestSize) : size;
    // Tries sizes from the largest down: 20, 18.8, 17.67 and so on. The last try is exactly
    // `smallest`, which is kept even if it doesn't fit. Without auto-sizing both ends are equal
    // and one round is enough.
    for (;; size = std::max(size * AutoSizeStep, smallest)) {
        _layout = Shape(size, box.x);
        _shownSize = size;
        if (LayoutFits(box) || size <= smallest) return _layout;
    }
}

bool Label::Fits() {
    Shaped();
    return LayoutFits(GetRectangle().Size());
}

bool Label::LayoutFits(Vec2 box) const {
    const Vec2 excess = _layout.Size() - box;
    // Less than half a unit over the edge still fits. A split word doesn't, even where the box
    // would hold its pieces, so auto-sizing goes on to a smaller size.
    return std::max(excess.x, excess.y) < 0.5f && !_layout.BreaksAWord();
}

TextLayout Label::Shape(float size, float width) const {
    return {_text,
            {_typeface, size, _lineSpacing, _letterSpacing, IsRich()},
            _wraps ? width : Infinity};
}

} // namespace engine
