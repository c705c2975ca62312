#include "playtest/Senses.h"

#include "engine/core/Error.h"
#include "engine/core/Text.h"
#include "engine/device/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/events/UiEvents.h"
#include "engine/ui/text/Label.h"
#include "game/velagui/ViewModel.h"

namespace playtest {

using namespace engine;

namespace {

/// The game's mouse look turns 0.6 degrees for each unit of the mouse's position.
constexpr float DegreesPerMouseCount = 0.6f * Input::CapturedMouseScale;

/// From the hindmost to the foremost.
void VisitSeenGraphics(const std::function<void(Canvas&, Graphic&, const GraphicContext&)>& visit) {
    for (Canvas* canvas : UiSystem::Get().RootsInDrawOrder()) {
        canvas->VisitGraphics([&](Graphic& graphic, const GraphicContext& context) {
            if (graphic.IsSeen(context)) visit(*canvas, graphic, context);
        });
    }
}

std::string TextOf(Graphic& graphic) {
    auto* const label = dynamic_cast<Label*>(&graphic);
    return label ? label->ShownText() : "";
}

SceneObject* ControlAround(SceneObject& object) {
    SceneObject* const clicked = UiEvents::FindReceiver<PointerClickHandler>(&object);
    return clicked ? clicked : UiEvents::FindReceiver<PointerDownHandler>(&object);
}

/// A player waits for a screen to come to rest, or to go.
bool IsInMotion(const SceneObject& object) {
    const auto* const screen = object.FindAbove<Zelkova::ViewModel>();
    return screen && screen->IsTransitioningInHierarchy();
}

/// What holds the foremost label that reads so.
const SceneObject* FindRow(std::string_view text) {
    const SceneObject* row = nullptr;
    VisitSeenGraphics([&](Canvas&, Graphic& graphic, const GraphicContext&) {
        if (TextOf(graphic) == text) row = graphic.Object().Parent();
    });
    return row;
}

} // namespace

std::vector<std::string> VisibleTexts() {
    std::vector<std::string> texts;
    VisitSeenGraphics([&](Canvas&, Graphic& graphic, const GraphicContext&) {
        if (std::string text = TextOf(graphic); !text.empty()) texts.push_back(std::move(text));
    });
    return texts;
}

std::optional<Control> FindControl(std::string_view text) {
    constexpr std::string_view RowMark = " > ";
    const SceneObject* row = nullptr;
    if (const std::size_t mark = text.find(RowMark); mark != text.npos) {
        row = FindRow(text.substr(0, mark));
        if (!row) return std::nullopt;
        text.remove_prefix(mark + RowMark.size());
    }

    std::optional<Control> exact;
    std::optional<Control> partial;
    VisitSeenGraphics([&](Canvas& canvas, Graphic& graphic, const GraphicContext& context) {
        SceneObject* const object = ControlAround(graphic.Object());
        if (!object || !context.raycaster || !context.blocksRays || IsInMotion(*object)) return;
        if (row && object->Parent() != row) return;
        const Control control{Rectangle::Of(*object).WorldCenter(), canvas.IsWorldSpace()};
        if (TextOf(graphic) == text || object->Name() == text) exact = control;
        if (Text::Contains(TextOf(graphic), text)) partial = control;
    });
    return exact ? exact : partial;
}

void TurnView(float yaw, float pitch) {
    InputFeed::MoveMouse(Vec2(yaw, -pitch) / DegreesPerMouseCount);
}

float TurnViewOnto(Vec3 point) {
    if (!Camera::Main()) throw Error("there is no view to turn");
    const SceneObject& head = Camera::Main()->Object();
    const Vec3 direction = point - head.Position();
    const Vec3 inRig = head.Parent() ? head.Parent()->DirectionToLocal(direction) : direction;
    const Vec3 wanted = ToEuler(LookRotation(inRig));
    const Vec3 present = head.LocalEuler();
    TurnView(DeltaAngle(present.y, wanted.y), DeltaAngle(present.x, wanted.x));
    return Angle(head.Forward(), direction);
}

} // namespace playtest
