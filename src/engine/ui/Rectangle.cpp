/*
 * Derives a box from anchors, pivot, size offset and the parent's box, and keeps the object's
 * local position in step with it. Sizes are computed on demand through AnchorSpan, which climbs
 * the parents, while positions are written by Settle, which also detects a move made from
 * elsewhere. OnSettingsRead completes what the shorthands stored, since an inset can be applied
 * only once pivot and anchors are known.
 */
#include "engine/ui/Rectangle.h"

#include "engine/scene/reflection/TypeBuilder.h"
#include "engine/ui/Canvas.h"

namespace engine {

Alignment Alignment::FromJson(const Json& json) {
    const std::size_t index = json.AsChoice({"BottomLeft", "Bottom", "BottomRight", "Left",
                                             "Center", "Right", "TopLeft", "Top", "TopRight"});
    // "Right" has index 5, which is column 2 and row 1, hence (1, 0.5).
    return {Vec2(index % 3, index / 3) * 0.5f};
}

Margins Margins::FromJson(const Json& json) {
    if (json.IsArray() && json.Items().size() == 2) return {json.As<Vec2>(), json.As<Vec2>()};
    const auto edges = json.As<Vec4>();
    return {{edges.x, edges.y}, {edges.z, edges.w}};
}

void Rectangle::Describe(TypeBuilder<Rectangle>& type) {
    type.Setting("anchorMin", &Rectangle::_anchorMin)
        .Setting("anchorMax", &Rectangle::_anchorMax)
        .Setting("pivot", &Rectangle::_pivot)
        .Setting("position", &Rectangle::_anchoredPosition)
        .Setting("size", &Rectangle::_sizeOffset)
        .Shorthand("anchor", &Rectangle::ReadAnchor)
        .Shorthand("inset", &Rectangle::ReadInset);
}

void Rectangle::ReadAnchor(const Json& json) {
    static const std::pair<std::string_view, Rect> Stretches[] = {{"Fill", {{0, 0}, {1, 1}}},
                                                                  {"TopEdge", {{0, 1}, {1, 1}}},
                                                                  {"BottomEdge", {{0, 0}, {1, 0}}},
                                                                  {"LeftEdge", {{0, 0}, {0, 1}}},
                                                                  {"RightEdge", {{1, 0}, {1, 1}}}};
    const auto readAnchors = [&]() -> Rect {
        if (json.IsArray()) return json.As<Rect>();
        for (const auto& [name, stretch] : Stretches) {
            if (name == json.AsText()) return stretch;
        }
        const Vec2 point = Alignment::FromJson(json).point;
        return {point, point};
    };
    const Rect anchors = readAnchors();
    _anchorMin = anchors.min;
    _anchorMax = anchors.max;
    // A named anchor takes its own centre as pivot, (0.5, 1) for "TopEdge"; anchors given as an
    // array put it in the middle of the box.
    _pivot = json.IsArray() ? Vec2(0.5f) : anchors.Center();
}

void Rectangle::ReadInset(const Json& json) {
    _inset = Margins::FromJson(json);
}

void Rectangle::OnSettingsRead(const Json& settings) {
    // An explicit pivot wins over the one ReadAnchor derived, whichever was read first.
    _pivot = settings.Get("pivot", _pivot);
    const bool hasAnchors =
        settings.Find("anchor") || settings.Find("anchorMin") || settings.Find("anchorMax");
    // A size without anchors means a fixed box. Left stretched, it would be the parent's size plus
    // this one.
    if (!hasAnchors && settings.Find("size")) _anchorMin = _anchorMax = Vec2(0.5f);
    if (!_inset) return;

    for (const UiAxis axis : {HorizontalAxis, VerticalAxis}) {
        // With insets of 10 and 20 and a pivot of 0.5 the position shifts by -5. If stretched over
        // a parent 100 wide, the size offset is -30, so the box runs from 10 to 80. An axis that
        // is not stretched keeps its size and only shifts.
        _anchoredPosition[axis] += Lerp(_inset->low[axis], -_inset->high[axis], _pivot[axis]);
        if (IsStretched(axis)) _sizeOffset[axis] = -_inset->Total()[axis];
    }
}

void Rectangle::SetAnchors(Vec2 min, Vec2 max) {
    // The first settling takes in a move made under the old anchors, which must be measured from
    // their origin; the second places the object by the new ones.
    Settle();
    _anchorMin = min;
    _anchorMax = max;
    Settle();
}

void Rectangle::SetPivot(Vec2 pivot) {
    Settle();
    _pivot = pivot;
    Settle();
}

Vec2 Rectangle::AnchoredPosition() {
    Settle();
    return _anchoredPosition;
}

void Rectangle::SetAnchoredPosition(Vec2 position) {
    // Marks the present position as settled, or Settle would take an earlier move as newer and
    // overwrite the value set here.
    _settledPosition = Object().LocalPosition();
    _anchoredPosition = position;
    Settle();
}

void Rectangle::SetSize(UiAxis axis, float size) {
    // Over an anchor span of 100, a size of 70 is stored as -30, so the box still grows and
    // shrinks with its parent afterwards.
    _sizeOffset[axis] = size - AnchorSpan().Size()[axis];
}

Rect Rectangle::LocalRect() const {
    const Vec2 size = Size();
    return {-size * _pivot, size * (1.0f - _pivot)};
}

Rectangle::Corners Rectangle::LocalCorners() const {
    const auto [min, max] = LocalRect();
    return {{{min, 0.0f}, {min.x, max.y, 0.0f}, {max, 0.0f}, {max.x, min.y, 0.0f}}};
}

Rectangle::Corners Rectangle::WorldCorners() {
    // World corners depend on where the parent rectangles stand, so those are settled as well.
    SettleFromTop();
    Corners corners = LocalCorners();
    for (Vec3& corner : corners) {
        corner = Object().PointToWorld(corner);
    }
    return corners;
}

Vec3 Rectangle::WorldCenter() {
    const Corners corners = WorldCorners();
    return (corners[0] + corners[2]) * 0.5f;
}

Rect Rectangle::BoundsIn(const SceneObject& space) {
    Bounds bounds;
    for (const Vec3& corner : WorldCorners()) {
        bounds.Encapsulate(space.PointToLocal(corner));
    }
    return {bounds.min, bounds.max};
}

std::optional<Vec3> Rectangle::Intersect(const Ray& ray) const {
    const Vec3 normal = Object().Forward();
    const float distance =
        Dot(Object().Position() - ray.origin, normal) / Dot(ray.direction, normal);
    // A ray parallel to the plane divides by zero and gives infinity or NaN; a plane behind the
    // origin gives a negative distance.
    if (!std::isfinite(distance) || distance < 0.0f) return std::nullopt;
    return ray.At(distance);
}

void Rectangle::SetSlot(UiAxis axis, float from, float to) {
    _slotParent = Object().Parent();
    _slot.min[axis] = from;
    _slot.max[axis] = to;
}

void Rectangle::Settle() {
    const Rect span = AnchorSpan();
    const Vec2 origin = span.min + span.Size() * _pivot;
    const Vec3 position = Object().LocalPosition();
    // A local position other than the settled one means the object was moved, and the anchored
    // position follows: moved to x 60 with the origin at 50, it becomes 10. Otherwise the object
    // follows the anchors.
    if (Vec2(position) != _settledPosition) _anchoredPosition = Vec2(position) - origin;
    _settledPosition = origin + _anchoredPosition;
    Object().SetLocalPosition({_settledPosition, position.z});

    const Vec2 size = span.Size() + _sizeOffset;
    if (size == _settledSize) return;
    // Stored before the signal, so that a handler that settles again finds no change and does not
    // raise it anew.
    _settledSize = size;
    Resized.Raise();
}

void Rectangle::SettleFromTop() {
    if (Rectangle* const parent = ParentRectangle()) parent->SettleFromTop();
    Settle();
}

Rectangle* Rectangle::ParentRectangle() const {
    SceneObject* const parent = Object().Parent();
    if (!parent) return nullptr;
    if (_parent && &_parent->Object() == parent) return _parent;
    if (!_parent && _searchedInVain.Holds(parent)) return nullptr;
    // An object that only groups others within a canvas need not spell out its rectangle.
    _parent =
        parent->FindAbove<Canvas>(Inactive::Include) ? &Of(*parent) : parent->Find<Rectangle>();
    if (!_parent) _searchedInVain.Record(parent);
    return _parent;
}

Rect Rectangle::AnchorSpan() const {
    const Rectangle* const parent = ParentRectangle();
    if (!parent) return {};
    // A slot counts only under the parent it was given for; after a move to another, the whole
    // parent box applies.
    const Rect frame = _slotParent == &parent->Object() ? _slot : parent->LocalRect();
    return {frame.min + frame.Size() * _anchorMin, frame.min + frame.Size() * _anchorMax};
}

} // namespace engine
