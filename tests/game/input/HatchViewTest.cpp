#include "engine/render/Graphics.h"
#include "engine/render/Renderer.h"
#include "engine/render/Surface.h"
#include "engine/render/components/MeshRenderer.h"
#include "support/CockpitTest.h"

namespace Zelkova {
namespace {

using namespace engine;

constexpr Int2 ScreenSize{320, 180};
constexpr Int2 EyeSize{160, 160};

/// How much of the own tank the commander sees, in shares of a picture: all of it, and its hull.
struct Seen {
    float tank = 0;
    float hull = 0;
};

/// A way to look from the hatch, relative to the hull: degrees to the right and down.
struct Look {
    const char* name;
    float yaw;
    float pitch;
};

class HatchViewTest : public support::CockpitTest, public testing::WithParamInterface<const char*> {
protected:
    HatchViewTest() {
        LoadCockpit({}, GetParam());
        // Shadows would count as the parts that cast them.
        Graphics::Get().SetQualityLevel(0);
        rest = Head().LocalEuler();
        const SceneObject& tank = Player().Object();
        const SceneObject& rig = *Head().Parent();
        for (MeshRenderer* const renderer : tank.FindAllBelow<MeshRenderer>()) {
            const SceneObject& object = renderer->Object();
            if (object.IsBelow(rig) || !renderer->IsEnabled()) continue;
            // The running gear and the turret are objects of their own.
            const bool isHull = &object == &tank;
            (isHull ? hull : others).push_back(renderer);
        }
    }

    /// The desktop's view, turned with the mouse from where it rests.
    void LookWithTheMouse(const Look& look) {
        const Vec3 now = Head().LocalEuler();
        const Vec2 turn{DeltaAngle(now.y, look.yaw), -DeltaAngle(now.x, rest.x + look.pitch)};
        InputFeed::MoveMouse(turn / (DesktopInput::MouseSensitivity * Input::CapturedMouseScale));
        Step(2);
    }

    /// How much of each picture the own tank fills, and its hull: what changes when they are not
    /// drawn.
    template <class Draw>
    std::vector<Seen> Measure(Draw draw, int pictures) {
        const Image all = draw();
        std::vector<Seen> seen(pictures);
        const auto share = [&](const std::vector<std::vector<MeshRenderer*>*>& parts,
                               float Seen::*field) {
            const auto show = [&](bool isShown) {
                for (auto* part : parts) {
                    for (MeshRenderer* const renderer : *part)
                        renderer->SetEnabled(isShown);
                }
            };
            show(false);
            const Image without = draw();
            show(true);
            const int width = all.Width() / pictures;
            for (int y = 0; y < all.Height(); ++y) {
                for (int x = 0; x < all.Width(); ++x) {
                    if (!(all.At(x, y) == without.At(x, y))) seen[x / width].*field += 1;
                }
            }
            for (Seen& picture : seen)
                picture.*field /= static_cast<float>(width * all.Height());
        };
        share({&hull}, &Seen::hull);
        share({&hull, &others}, &Seen::tank);
        return seen;
    }

    OffscreenSurface surface{ScreenSize};
    Renderer renderer;
    Vec3 rest;
    std::vector<MeshRenderer*> hull, others;
};

const Look Level[] = {{"forward", 0, 0}, {"right", 90, 0}, {"back", 180, 0}, {"left", 270, 0}};
// Sixty degrees below the horizon, from the view's rest ten degrees down: where he looks to see
// the hull that carries his turret.
const Look Down[] = {{"down-right", 90, 50}, {"down-back", 180, 50}, {"down-left", 270, 50}};

TEST_P(HatchViewTest, OnTheDesktopHisTankIsInViewWhereverHeTurns) {
    const auto draw = [&] {
        renderer.Draw(ScreenSize);
        return renderer.Capture();
    };
    // The view he starts with is mostly the battlefield, framed below by his turret.
    const Seen start = Measure(draw, 1)[0];
    EXPECT_GT(start.tank, 0.05f);
    EXPECT_LT(start.tank, 0.25f);
    // The view rests on the turret roof, which shows whichever way he turns.
    for (const Look& look : Level) {
        LookWithTheMouse(look);
        const Seen seen = Measure(draw, 1)[0];
        EXPECT_GT(seen.tank, 0.005f) << look.name;
    }
    for (const Look& look : Down) {
        LookWithTheMouse(look);
        const Seen seen = Measure(draw, 1)[0];
        EXPECT_GT(seen.tank, 0.2f) << look.name;
        EXPECT_GT(seen.hull, 0.003f) << look.name;
    }
}

TEST_P(HatchViewTest, InTheHeadsetHisTankIsInBothEyesWhereverHeLooksDown) {
    // The eyes sit either side of the head, each with its own view, as the headset's runtime
    // gives them.
    const Eye eyes[] = {{{-0.032f, 0, 0},
                         NoRotation,
                         {{std::tan(-0.8f), std::tan(-0.75f)}, {std::tan(0.7f), std::tan(0.75f)}}},
                        {{0.032f, 0, 0},
                         NoRotation,
                         {{std::tan(-0.7f), std::tan(-0.75f)}, {std::tan(0.8f), std::tan(0.75f)}}}};
    const auto draw = [&] {
        renderer.Draw(EyeSize, eyes);
        return renderer.Capture();
    };
    // As far down as the desktop's view goes from where it rests.
    const auto lookWithTheHead = [&](const Look& look, float down) {
        Head().SetLocalRotation(FromEuler(down + look.pitch, look.yaw, 0));
    };

    lookWithTheHead(Level[0], 0);
    for (const Seen& eye : Measure(draw, 2)) {
        EXPECT_GT(eye.tank, 0.05f) << "his turret and gun ahead";
    }
    for (const Look& look : Down) {
        lookWithTheHead(look, DeltaAngle(0.0f, rest.x));
        const std::vector<Seen> seen = Measure(draw, 2);
        EXPECT_GT(std::max(seen[0].hull, seen[1].hull), 0.003f) << look.name;
        for (const Seen& eye : seen) {
            EXPECT_GT(eye.tank, 0.2f) << look.name;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(EachPlayerTank, HatchViewTest,
                         testing::Values("Sherman75", "Sherman76", "PanzerIV", "Panther", "Tiger",
                                         "M8Greyhound"));

} // namespace
} // namespace Zelkova
