#pragma once

#include "engine/ui/CanvasIndex.h"
#include "engine/ui/Rectangle.h"

namespace engine {

/// A component that knows how much room its content needs. Widths are settled before heights are
/// asked for.
class LayoutContent {
public:
    virtual ~LayoutContent() = default;
    virtual std::optional<float> PreferredSize(UiAxis axis) = 0;
};

namespace Layout {

/// Lays out the object and all that is active below it now, rather than at the end of the frame.
void Rebuild(SceneObject& object);
/// The same with what `index` has listed of the object's subtree.
void Rebuild(SceneObject& object, const CanvasIndex& index);

} // namespace Layout

/// Tells the layout on its parent how much room the object wants.
class LayoutElement : public Component {
public:
    static void Describe(TypeBuilder<LayoutElement>& type);

    std::optional<float> Preferred(UiAxis axis) const {
        return axis == VerticalAxis ? _height : _width;
    }
    void SetPreferredHeight(float height) { _height = height; }
    /// Its weight when spare room is shared out.
    float Flexible() const { return _flexible; }
    bool IsIgnored() const { return _isIgnored; }

private:
    std::optional<float> _width;
    std::optional<float> _height;
    float _flexible = 0.0f;
    bool _isIgnored = false;
};

/// Makes its rectangle as large as its label or layout prefers.
class SizeToContent : public Component {
public:
    static void Describe(TypeBuilder<SizeToContent>& type);

    bool Fits(UiAxis axis) const { return axis == VerticalAxis ? _fitsHeight : _fitsWidth; }

private:
    bool _fitsWidth = false;
    bool _fitsHeight = true;
};

/// Gives each active child a slot, within which the child's own anchors and position apply.
class LayoutGroup : public Component, public LayoutContent {
public:
    static void Describe(TypeBuilder<LayoutGroup>& type);

    std::optional<float> PreferredSize(UiAxis axis) override;
    void Arrange(UiAxis axis);

protected:
    /// An active child that takes part, with what layout asks of it.
    struct Item {
        Rectangle* rectangle = nullptr;
        const LayoutElement* element = nullptr;
        const SizeToContent* fitter = nullptr;
        LayoutContent* content = nullptr;
    };
    using Items = std::vector<Item>;
    /// A stretch along one axis, counted from the left or from the top.
    struct Span {
        float start = 0.0f;
        float length = 0.0f;
    };

    virtual float Measure(const Items& items, UiAxis axis) = 0;
    virtual std::vector<Span> Divide(const Items& items, UiAxis axis, float room) = 0;

    Rect InnerRect() const { return _padding.Shrink(Rectangle::Of(Object()).LocalRect()); }
    float Spacing(UiAxis axis) const { return _spacing[axis]; }

private:
    /// What a child had when the children were last looked at.
    struct Child {
        SceneObject* object = nullptr;
        int componentCount = 0;
        Item item;
    };

    const Items& ActiveItems();
    /// Looks at the children afresh, unless none has come, gone or gained a component since.
    void FindChildren();

    Margins _padding;
    Vec2 _spacing{};
    Alignment _alignment{{0.5f, 1.0f}};
    std::vector<Child> _children;
    std::uint64_t _childrenVersion = 0;
    Items _items;
};

/// Slots one after another. A child gets the size of its `LayoutElement`, else its own fixed size,
/// else what its content prefers; children with none of these share what is left.
class LinearLayout : public LayoutGroup {
protected:
    explicit LinearLayout(UiAxis direction) : _direction(direction) {}

private:
    float Measure(const Items& items, UiAxis axis) override;
    std::vector<Span> Divide(const Items& items, UiAxis axis, float room) override;

    UiAxis _direction;
};

class HorizontalLayout : public LinearLayout {
public:
    HorizontalLayout() : LinearLayout(HorizontalAxis) {}
};

class VerticalLayout : public LinearLayout {
public:
    VerticalLayout() : LinearLayout(VerticalAxis) {}
};

/// Equal cells, row by row from the top.
class GridLayout : public LayoutGroup {
public:
    static void Describe(TypeBuilder<GridLayout>& type);

    int Columns() const;

private:
    float Measure(const Items& items, UiAxis axis) override;
    std::vector<Span> Divide(const Items& items, UiAxis axis, float room) override;

    Vec2 _cellSize{100.0f};
    /// 0 for as many as fit.
    int _columns = 0;
};

} // namespace engine
