#pragma once

#include "engine/ui/graphics/Graphic.h"
#include "engine/ui/layout/Layout.h"
#include "engine/ui/text/TextLayout.h"

namespace engine {

/// A text in its rectangle, shown as it is: safe for what other players wrote.
class Label : public Graphic, public LayoutContent {
public:
    static void Describe(TypeBuilder<Label>& type);

    const std::string& GetText() const { return _text; }
    void SetText(const std::string& text) { ChangeShape(_text, text); }
    /// What the player reads: the text without its tags.
    std::string ShownText() { return Shaped().PlainText(); }

    float FontSize() const { return _size; }
    void SetFontSize(float size) { ChangeShape(_size, size); }
    /// Takes the largest size within `range` at which the text fits, instead of the font size.
    void SetAutoSize(std::optional<Vec2> range) { ChangeShape(_autoSize, range); }
    /// The size the text is shown at, which auto-sizing may have made smaller than the font size.
    float ShownSize() {
        Shaped();
        return _shownSize;
    }
    /// Whether the text, as it is shown, stays within its rectangle.
    bool Fits();

    std::optional<float> PreferredSize(UiAxis axis) override;

protected:
    virtual bool IsRich() const { return false; }

private:
    void BuildMesh(TriangleStream& mesh, const Rect& rect, Color color) override;
    const Texture* MeshTexture() const override;

    template <class T>
    void ChangeShape(T& field, const T& value) {
        if (field != value) _shapedFor = _naturalSize = std::nullopt;
        Change(field, value);
    }
    const TextLayout& Shaped();
    bool LayoutFits(Vec2 box) const;
    TextLayout Shape(float size, float width) const;

    std::string _text;
    Typeface _typeface = Typeface::Body;
    float _size = 24.0f;
    std::optional<Vec2> _autoSize;
    Alignment _alignment;
    bool _wraps = true;
    float _lineSpacing = 1.0f;
    float _letterSpacing = 0.0f;
    std::optional<Color> _shadow;

    TextLayout _layout;
    std::optional<Vec2> _shapedFor;
    float _shownSize = 0.0f;
    std::optional<Vec2> _naturalSize;
};

/// A label that obeys the tags <size=75%>, <size=18> and <color=#rrggbb>.
class RichLabel : public Label {
private:
    bool IsRich() const override { return true; }
};

} // namespace engine
