#pragma once

#include "engine/core/Geometry.h"
#include "engine/scene/Component.h"
#include "engine/scene/Signal.h"
#include "engine/ui/Ancestry.h"

#include <array>

namespace engine {

/// Also the index of that coordinate in a vector.
enum UiAxis { HorizontalAxis, VerticalAxis };
constexpr auto EnumNames(UiAxis) {
    return std::array{"Horizontal", "Vertical"};
}

/// One of nine places in a box, from (0, 0) at the bottom left to (1, 1). Content writes "TopLeft",
/// "Top", "Center" and so on.
struct Alignment {
    static Alignment FromJson(const Json& json);

    Vec2 point{0.5f};
};

/// Distances from the four edges of a box. Content writes one number, [x, y], or [left, bottom,
/// right, top].
struct Margins {
    static Margins FromJson(const Json& json);

    Vec2 Total() const { return low + high; }
    Rect Shrink(const Rect& rect) const { return {rect.min + low, rect.max - high}; }
    bool operator==(const Margins&) const = default;

    Vec2 low{};
    Vec2 high{};
};

/// The box of an object in the interface, y up. Its anchors are shares of its parent's box, or of
/// the slot that a layout gives it; its pivot is the object's origin. It fills its parent unless
/// told otherwise. Moving the object moves the anchored position along.
class Rectangle : public Component {
public:
    /// Bottom left, top left, top right, bottom right.
    using Corners = std::array<Vec3, 4>;

    static void Describe(TypeBuilder<Rectangle>& type);
    static Rectangle& Of(SceneObject& object) { return object.FindOrAdd<Rectangle>(); }

    Vec2 AnchorMin() const { return _anchorMin; }
    Vec2 AnchorMax() const { return _anchorMax; }
    void SetAnchors(Vec2 min, Vec2 max);
    bool IsStretched(UiAxis axis) const { return _anchorMin[axis] != _anchorMax[axis]; }
    Vec2 Pivot() const { return _pivot; }
    void SetPivot(Vec2 pivot);

    /// From the anchors to the pivot. Setting it leaves the object's z.
    Vec2 AnchoredPosition();
    void SetAnchoredPosition(Vec2 position);
    /// How much larger it is than the span of its anchors: its size, unless it is stretched.
    Vec2 SizeOffset() const { return _sizeOffset; }
    void SetSizeOffset(Vec2 offset) { _sizeOffset = offset; }
    Vec2 Size() const { return AnchorSpan().Size() + _sizeOffset; }
    /// Keeps the anchors.
    void SetSize(UiAxis axis, float size);

    /// In the object's own space.
    Rect LocalRect() const;
    Corners LocalCorners() const;
    Corners WorldCorners();
    Vec3 WorldCenter();
    /// The box around its corners in the space of another object.
    Rect BoundsIn(const SceneObject& space);
    /// Where `ray` meets its plane, inside the box or not.
    std::optional<Vec3> Intersect(const Ray& ray) const;

    /// For layouts: the stretch of its parent's space that the anchors refer to.
    void SetSlot(UiAxis axis, float from, float to);
    /// Brings the object's position in line with the anchors, or the reverse if it was moved.
    void Settle();

    /// Raised by a settling that finds the size changed since the last, as after a layout pass.
    Signal<> Resized;

private:
    void OnSettingsRead(const Json& settings) override;
    void ReadAnchor(const Json& json);
    void ReadInset(const Json& json);

    Rectangle* ParentRectangle() const;
    Rect AnchorSpan() const;
    void SettleFromTop();

    Vec2 _anchorMin{0.0f};
    Vec2 _anchorMax{1.0f};
    Vec2 _pivot{0.5f};
    Vec2 _anchoredPosition{};
    Vec2 _sizeOffset{};
    std::optional<Margins> _inset;

    /// The object's local x and y as last settled; any other value means that it was moved.
    Vec2 _settledPosition{};
    Vec2 _settledSize{};
    Rect _slot;
    Ref<SceneObject> _slotParent;
    mutable Ref<Rectangle> _parent;
    /// Where a search found no parent rectangle, and it stays so while this holds.
    mutable Ancestry _searchedInVain;
};

} // namespace engine
