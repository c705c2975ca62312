/*
 * Finds what can be read or clicked in the interface as it is drawn, and turns the view by feeding
 * mouse movement. Labels and controls are both found by a walk over the seen graphics from back to
 * front. `ReadLabels` gathers the whole walk into sightings before it judges one, because what
 * covers a label is drawn after it. `FindControl` lets later matches replace earlier ones, so the
 * foremost wins.
 */
#include "playtest/Senses.h"

#include "engine/core/Error.h"
#include "engine/core/Text.h"
#include "engine/device/Input.h"
#include "engine/render/components/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/events/UiEvents.h"
#include "engine/ui/graphics/Picture.h"
#include "engine/ui/text/Label.h"
#include "game/velagui/ViewModel.h"

namespace playtest {

using namespace engine;

namespace {

/// Fainter text is lost against what lies behind it.
constexpr float MinReadableAlpha = 0.5f;
/// Letters smaller than this many pixels high are a smudge.
constexpr float MinReadablePixels = 6.0f;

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
    // A handler of clicks is preferred; one that only takes the press counts when there is none.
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
        // No early exit: each match replaces the one before, and the last one visited is the
        // foremost.
        if (TextOf(graphic) == text) row = graphic.Object().Parent();
    });
    return row;
}

/// A graphic as the player sees it.
struct Sighting {
    // Borrowed from the scene, so sightings are for use at once and not to be kept across frames.
    Graphic* graphic = nullptr;
    /// In pixels from the bottom left of the picture; none where some of it is behind the eye.
    std::optional<Rect> onScreen;
    // The product of the context's alpha and the graphic's own: 0.8 and 0.6 give 0.48, which is
    // already too faint to read.
    float alpha = 0.0f;
    /// A panel in the world is read from its -z side; from the other, its text is mirrored.
    bool isFacing = true;
};

std::optional<Rect> ScreenRect(Canvas& canvas, Graphic& graphic) {
    const Camera* const camera = Camera::Main();
    Bounds bounds;
    // The result is the upright box around the corners, so a tilted graphic gets a box larger than
    // itself.
    for (const Vec3& corner : graphic.GetRectangle().WorldCorners()) {
        Vec3 pixel = corner;
        if (canvas.IsWorldSpace()) {
            if (!camera) return std::nullopt;
            pixel = camera->WorldToScreen(corner);
            // A point behind the eye has no meaningful place in the picture. One such corner gives
            // up the whole rectangle, and the graphic then counts as out of view and hides
            // nothing.
            if (pixel.z <= 0.0f) return std::nullopt;
        }
        bounds.Encapsulate(Vec3(Vec2(pixel), 0.0f));
    }
    return Rect{Vec2(bounds.min), Vec2(bounds.max)};
}

bool IsFacingTheEye(Canvas& canvas, const Graphic& graphic) {
    const Camera* const camera = Camera::Main();
    if (!canvas.IsWorldSpace() || !camera) return true;
    const SceneObject& object = graphic.Object();
    // Positive when the graphic's forward axis points away from the eye: a panel 5 units ahead
    // whose forward runs the same way as the view gives 5, and turned round it gives -5.
    return Dot(object.Position() - camera->Object().Position(), object.Forward()) > 0.0f;
}

std::vector<Sighting> SeeGraphics() {
    std::vector<Sighting> seen;
    VisitSeenGraphics([&](Canvas& canvas, Graphic& graphic, const GraphicContext& context) {
        seen.push_back({&graphic, ScreenRect(canvas, graphic), context.alpha * graphic.GetColor().a,
                        IsFacingTheEye(canvas, graphic)});
    });
    return seen;
}

/// A plain panel hides what it is drawn over; a picture may be clear in places, and text mostly is.
bool Hides(const Sighting& sighting, Vec2 pixel) {
    // Every condition must hold: a partly filled panel leaves some of its rectangle bare, and one
    // without a screen rectangle cannot be tested against the pixel.
    const auto* const panel = dynamic_cast<const Picture*>(sighting.graphic);
    return panel && !panel->GetSprite() && !panel->OverrideSprite() &&
           panel->FillAmount() == 1.0f && sighting.alpha >= MinReadableAlpha && sighting.onScreen &&
           sighting.onScreen->Contains(pixel);
}

std::string_view HindranceOf(Label& label, const Sighting& sighting,
                             std::span<const Sighting> drawnLater) {
    const Rect picture{Vec2(0.0f),
                       Camera::Main() ? Camera::Main()->PixelSize() : Input::ScreenSize()};
    // Comes first because the checks below read `onScreen` without asking again. Only the first
    // hindrance that applies is reported.
    if (!sighting.onScreen || !picture.Contains(sighting.onScreen->Center())) return "out of view";
    if (!sighting.isFacing) return "seen from behind";
    if (sighting.alpha < MinReadableAlpha) return "too faint";
    // The text's size is in the label's own units. A label 20 units high that covers 10 pixels has
    // 0.5 pixels per unit, so text of size 10 comes to 5 pixels and is too small. A label without
    // height gets 0 and is too small as well.
    const float localHeight = label.GetRectangle().LocalRect().Height();
    const float pixelsPerUnit =
        localHeight > 0.0f ? sighting.onScreen->Height() / localHeight : 0.0f;
    if (label.ShownSize() * pixelsPerUnit < MinReadablePixels) return "too small";
    const Vec2 middle = sighting.onScreen->Center();
    // Only the middle of the label is tested, so a panel over its edge doesn't count as covering
    // it.
    if (std::ranges::any_of(drawnLater,
                            [&](const Sighting& over) { return Hides(over, middle); })) {
        return "covered";
    }
    return "";
}

} // namespace

std::vector<Reading> ReadLabels() {
    const std::vector<Sighting> seen = SeeGraphics();
    std::vector<Reading> readings;
    for (auto sighting = seen.begin(); sighting != seen.end(); ++sighting) {
        auto* const label = dynamic_cast<Label*>(sighting->graphic);
        if (!label || label->ShownText().empty()) continue;
        // The span starts just past this label, since what was drawn earlier lies behind it. For
        // the last sighting it is empty.
        readings.push_back({label->ShownText(),
                            HindranceOf(*label, *sighting, {std::next(sighting), seen.end()})});
    }
    return readings;
}

std::optional<Control> FindControl(std::string_view text) {
    constexpr std::string_view RowMark = " > ";
    const SceneObject* row = nullptr;
    // Splits at the first mark only. In "Tiger > +" it is found at 5, so "Tiger" names the row,
    // and dropping 5 + 3 characters leaves "+".
    if (const std::size_t mark = text.find(RowMark); mark != text.npos) {
        row = FindRow(text.substr(0, mark));
        if (!row) return std::nullopt;
        text.remove_prefix(mark + RowMark.size());
    }

    std::optional<Control> exact;
    std::optional<Control> partial;
    VisitSeenGraphics([&](Canvas& canvas, Graphic& graphic, const GraphicContext& context) {
        SceneObject* const object = ControlAround(graphic.Object());
        // Leaves out what a pointer couldn't hit, and controls on a screen that is still moving,
        // whose center would be out of date by the time of the click.
        if (!object || !context.raycaster || !context.blocksRays || IsInMotion(*object)) return;
        // The control must be a direct child of the object that holds the row's label, not just
        // somewhere below it.
        if (row && object->Parent() != row) return;
        const Control control{Rectangle::Of(*object).WorldCenter(), canvas.IsWorldSpace()};
        // Kept apart from partial matches, so that a search for "Play" finds that button even when
        // "Play again" is drawn in front of it.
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
    // `LocalEuler` is relative to the head's parent, so the wanted direction must be brought into
    // the same frame before the angles are compared.
    const Vec3 inRig = head.Parent() ? head.Parent()->DirectionToLocal(direction) : direction;
    const Vec3 wanted = ToEuler(LookRotation(inRig));
    const Vec3 present = head.LocalEuler();
    // The difference goes the short way round: from 350 to 10 degrees is a turn of 20, not of
    // -340.
    TurnView(DeltaAngle(present.y, wanted.y), DeltaAngle(present.x, wanted.x));
    // Measured before the movement just fed has had its effect. To learn whether the view has
    // arrived, play a frame and call again.
    return Angle(head.Forward(), direction);
}

} // namespace playtest
