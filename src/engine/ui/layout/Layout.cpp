/*
 * Sizes and places the rectangles of an object and its active descendants in two walks, the first
 * for widths and the second for heights. At each object a walk first fits the rectangle to its
 * content, then lets its group hand out slots, and only then goes down to the children, whose
 * stretched sizes depend on those slots. A group gathers the children that take part, has its
 * subclass divide the inner room into spans, and turns the spans into slots. Linear layouts
 * measure and divide by the same claims, so the size a group asks for matches what it later hands
 * out.
 */
#include "engine/ui/layout/Layout.h"

#include "engine/scene/reflection/TypeBuilder.h"

namespace engine {
namespace {

// A disabled component counts as a missing one, so callers test for null alone.
template <class T>
const T* Enabled(const T* component) {
    return component && component->IsEnabled() ? component : nullptr;
}

std::optional<float> ContentSize(LayoutContent* content, UiAxis axis) {
    return content ? content->PreferredSize(axis) : std::nullopt;
}

// What one child asks for along an axis: a size of slot, and a weight for its part of the room
// left over or lacking.
struct Claim {
    float size = 0.0f;
    float flexible = 0.0f;
};

// Takes the first answer of the element, the rectangle's own size and the content. This isn't a
// pure query: a child that fits its content is resized on the way, even when its parent is only
// being measured.
template <class Item>
Claim ClaimOf(const Item& item, UiAxis axis) {
    Rectangle& rectangle = *item.rectangle;
    const auto* const element = Enabled(item.element);
    const float flexible = element ? element->Flexible() : 0.0f;
    // The weight goes along with a preferred size, so a width of 100 with a weight of 1 starts at
    // 100 and still grows.
    if (element && element->Preferred(axis)) return {*element->Preferred(axis), flexible};
    // A stretched rectangle gets its size from the slot, so only one that isn't stretched has a
    // size of its own to claim.
    if (!rectangle.IsStretched(axis)) {
        const auto* const fitter = Enabled(item.fitter);
        // The walk reaches this child after its parent's group has arranged it, so the size is
        // brought up to date here. Otherwise the parent would divide its room by an old size.
        const auto size =
            fitter && fitter->Fits(axis) ? ContentSize(item.content, axis) : std::nullopt;
        if (size) rectangle.SetSize(axis, *size);
        return {rectangle.SizeOffset()[axis], flexible};
    }
    if (const auto size = ContentSize(item.content, axis)) {
        // A stretched rectangle is as large as its slot plus the offset. Content of 80 with an
        // offset of -20 needs a slot of 100.
        return {*size - rectangle.SizeOffset()[axis], flexible};
    }
    // With no size to go by, the child takes part in sharing even if no weight was set for it.
    return {0.0f, flexible > 0.0f ? flexible : 1.0f};
}

/// What the index knows of one object for a layout pass. Each look-up asks the index afresh,
/// since a layout or a text in between may have added components.
class Listed {
public:
    Listed(SceneObject& object, const CanvasIndex& index, int place)
        : _object(object), _index(index), _place(place) {}

    Rectangle& GetRectangle() const {
        const CanvasIndex::Entry* const entry = Entry();
        return entry && entry->rectangle ? *entry->rectangle : Rectangle::Of(_object);
    }
    // `kept` picks the entry's field to read. A null in an existing entry is taken as the answer;
    // the object itself is searched only when there is no entry.
    template <class T>
    T* FindEnabled(T* CanvasIndex::Entry::*kept) const {
        const CanvasIndex::Entry* const entry = Entry();
        T* const component = entry ? entry->*kept : _object.Find<T>();
        return component && component->IsEnabled() ? component : nullptr;
    }
    LayoutContent* Content() const {
        const CanvasIndex::Entry* const entry = Entry();
        return entry ? entry->content : _object.Find<LayoutContent>();
    }

private:
    const CanvasIndex::Entry* Entry() const { return _index.At(_place, _object); }

    SceneObject& _object;
    const CanvasIndex& _index;
    int _place;
};

// Visits parents before children. Where a parent needs the size of something below it,
// `PreferredSize` looks down ahead of the walk.
void LayOut(SceneObject& object, int place, UiAxis axis, const CanvasIndex& index) {
    const Listed listed(object, index, place);
    Rectangle& rectangle = listed.GetRectangle();
    const auto* const fitter = listed.FindEnabled(&CanvasIndex::Entry::fitter);
    if (fitter && fitter->Fits(axis)) {
        LayoutContent* const content = listed.Content();
        if (const auto size = content ? content->PreferredSize(axis) : std::nullopt) {
            rectangle.SetSize(axis, *size);
        }
    }
    // Waits for the second walk, because only then have both the width and the height of this
    // object been set.
    if (axis == VerticalAxis) rectangle.Settle();
    // Has to come before the loop below, since the children's own fitting and arranging start from
    // these slots.
    if (auto* const group = listed.FindEnabled(&CanvasIndex::Entry::group)) group->Arrange(axis);

    // `child` is the place in the index that belongs to `number`. Inactive children aren't laid
    // out but still move it on, or later siblings would be looked up in the wrong place.
    int child = index.At(place, object) ? CanvasIndex::FirstChild(place) : CanvasIndex::Unknown;
    for (int number = 0; number < object.ChildCount(); ++number) {
        if (object.Child(number).IsActiveSelf()) LayOut(object.Child(number), child, axis, index);
        child = index.NextSibling(child);
    }
}

// There is one gap fewer than there are items: 3 of 100 with a spacing of 10 take 3 * 110 - 10 =
// 320. Without items the result is 0, not a negative gap. With `each` at 0 it gives the gaps
// alone.
float RunLength(int count, float each, float spacing) {
    return count > 0 ? static_cast<float>(count) * (each + spacing) - spacing : 0.0f;
}

} // namespace

void Layout::Rebuild(SceneObject& object) {
    Rebuild(object, CanvasIndex());
}

void Layout::Rebuild(SceneObject& object, const CanvasIndex& index) {
    LayOut(object, 0, HorizontalAxis, index);
    LayOut(object, 0, VerticalAxis, index);
}

void LayoutElement::Describe(TypeBuilder<LayoutElement>& type) {
    type.Setting("width", &LayoutElement::_width)
        .Setting("height", &LayoutElement::_height)
        .Setting("flexible", &LayoutElement::_flexible)
        .Setting("ignore", &LayoutElement::_isIgnored);
}

void SizeToContent::Describe(TypeBuilder<SizeToContent>& type) {
    type.Setting("width", &SizeToContent::_fitsWidth)
        .Setting("height", &SizeToContent::_fitsHeight);
}

void LayoutGroup::Describe(TypeBuilder<LayoutGroup>& type) {
    type.Setting("padding", &LayoutGroup::_padding)
        .Setting("spacing", &LayoutGroup::_spacing)
        .Setting("align", &LayoutGroup::_alignment);
}

// Measuring leaves the padding out, so it is added here. There is a value even without children,
// which is then the bare padding.
std::optional<float> LayoutGroup::PreferredSize(UiAxis axis) {
    return Measure(ActiveItems(), axis) + _padding.Total()[axis];
}

void LayoutGroup::Arrange(UiAxis axis) {
    // The list is this group's own and is refilled by the next `ActiveItems`. Groups nested below
    // fill their own lists, so the reference holds while `Divide` measures them.
    const Items& items = ActiveItems();
    const Rect inner = InnerRect();
    const std::vector<Span> spans = Divide(items, axis, inner.Size()[axis]);

    // The farthest end, not the sum of lengths, since the cells of a grid share rows and columns.
    float used = 0.0f;
    for (const Span& span : spans) {
        used = std::max(used, span.start + span.length);
    }
    // Alignment moves the used stretch as a whole: 200 used of 300 at 0.5 starts 50 in.
    const float low = inner.min[axis] + (inner.Size()[axis] - used) * _alignment.point[axis];
    for (std::size_t index = 0; index < items.size(); ++index) {
        const auto [start, length] = spans[index];
        // Spans count down from the top while coordinates rise, so vertical ones are mirrored
        // within the used stretch. With 100 used, a first span of 40 runs from 60 to 100 above
        // `low`.
        const float from = low + (axis == HorizontalAxis ? start : used - start - length);
        items[index].rectangle->SetSlot(axis, from, from + length);
    }
}

// Being active and being ignored are asked anew on each call; only the look-up of components is
// kept between calls.
const LayoutGroup::Items& LayoutGroup::ActiveItems() {
    FindChildren();
    _items.clear();
    for (Child& child : _children) {
        if (!child.object->IsActiveSelf()) continue;
        const auto* const element = Enabled(child.item.element);
        if (element && element->IsIgnored()) continue;
        // A child without a rectangle gets one once it takes part, and the children are looked
        // at again.
        if (!child.item.rectangle) child.item.rectangle = &Rectangle::Of(*child.object);
        _items.push_back(child.item);
    }
    return _items;
}

void LayoutGroup::FindChildren() {
    // Unless the version has changed, every child is alive and in its place, and none has gained
    // a component; one that lost a component has a lower count.
    const SceneObject& object = Object();
    // The version has to be compared first. The stored pointers may be followed only while it is
    // unchanged.
    const bool isCurrent = object.StructureVersion() == _childrenVersion &&
                           std::ranges::all_of(_children, [](const Child& child) {
                               return child.object->ComponentCount() == child.componentCount;
                           });
    if (isCurrent) return;

    _childrenVersion = object.StructureVersion();
    _children.clear();
    for (int index = 0; index < object.ChildCount(); ++index) {
        SceneObject& child = object.Child(index);
        _children.push_back({&child,
                             child.ComponentCount(),
                             {child.Find<Rectangle>(), child.Find<LayoutElement>(),
                              child.Find<SizeToContent>(), child.Find<LayoutContent>()}});
    }
}

// Along the direction, sizes and gaps add up; across it, the largest child decides. Claims of 50
// and 80 with a spacing of 10 give 140 along and 80 across.
float LinearLayout::Measure(const Items& items, UiAxis axis) {
    float sum = RunLength(static_cast<int>(items.size()), 0.0f, Spacing(axis));
    float largest = 0.0f;
    for (const Item& item : items) {
        const float size = ClaimOf(item, axis).size;
        sum += size;
        largest = std::max(largest, size);
    }
    return axis == _direction ? sum : largest;
}

std::vector<LayoutGroup::Span> LinearLayout::Divide(const Items& items, UiAxis axis, float room) {
    // Across the direction each child gets the whole room.
    if (axis != _direction) return std::vector(items.size(), Span{0.0f, room});

    // The claims are gathered first, because a share depends on the sum of all weights and on the
    // room that all sizes leave.
    std::vector<Claim> claims;
    float spare = room - RunLength(static_cast<int>(items.size()), 0.0f, Spacing(axis));
    float weights = 0.0f;
    for (const Item& item : items) {
        const Claim& claim = claims.emplace_back(ClaimOf(item, axis));
        spare -= claim.size;
        weights += claim.flexible;
    }

    std::vector<Span> spans;
    float start = 0.0f;
    for (const Claim& claim : claims) {
        // Room of 300 with two gaps of 10, a fixed 100 and weights 1 and 3 leaves 180, shared as
        // 45 and 135. When the sizes exceed the room, `spare` is negative and weighted children
        // shrink, though not below 0. Without weights the rest is left to the alignment.
        const float share = weights > 0.0f ? spare * claim.flexible / weights : 0.0f;
        spans.push_back({start, std::max(claim.size + share, 0.0f)});
        start += spans.back().length + Spacing(axis);
    }
    return spans;
}

void GridLayout::Describe(TypeBuilder<GridLayout>& type) {
    type.Extends<LayoutGroup>()
        .Setting("cellSize", &GridLayout::_cellSize)
        .Setting("columns", &GridLayout::_columns);
}

// The last column needs no gap after it, so one spacing is added to the width: 320 with cells of
// 100 and a spacing of 10 gives 330 / 110 = 3. The small extra keeps rounding from losing a column
// that just fits. At least 1, as callers divide by the result.
int GridLayout::Columns() const {
    if (_columns > 0) return _columns;
    const float spacing = Spacing(HorizontalAxis);
    return std::max(FloorToInt((InnerRect().Width() + spacing + 0.01f) / (_cellSize.x + spacing)),
                    1);
}

float GridLayout::Measure(const Items& items, UiAxis axis) {
    const int count = static_cast<int>(items.size());
    // Rounds up, so 7 items in 3 columns make 3 rows.
    const int rows = count > 0 ? (count - 1) / Columns() + 1 : 0;
    return RunLength(axis == VerticalAxis ? rows : std::min(count, Columns()), _cellSize[axis],
                     Spacing(axis));
}

// The room isn't used, since cells have a fixed size. Item 4 of 3 columns is in column 1 and row
// 1, both counted from 0.
std::vector<LayoutGroup::Span> GridLayout::Divide(const Items& items, UiAxis axis, float) {
    const int columns = Columns();
    std::vector<Span> spans;
    for (int index = 0; index < std::ssize(items); ++index) {
        const int place = axis == VerticalAxis ? index / columns : index % columns;
        spans.push_back(
            {static_cast<float>(place) * (_cellSize[axis] + Spacing(axis)), _cellSize[axis]});
    }
    return spans;
}

} // namespace engine
