#include "apps/launch/GameSession.h"
#include "engine/core/Error.h"
#include "engine/core/Json.h"
#include "engine/core/Stopwatch.h"
#include "engine/core/TemporaryFolder.h"
#include "engine/device/Headset.h"
#include "engine/device/WindowEvents.h"
#include "engine/render/Renderer.h"
#include "engine/render/Surface.h"
#include "engine/render/components/Camera.h"
#include "engine/scene/ComponentSearch.h"
#include "engine/scene/Scenes.h"
#include "engine/scene/Time.h"
#include "engine/ui/Rectangle.h"
#include "engine/ui/text/Label.h"
#include "engine/xr/HeadsetLoop.h"

#include <fmt/core.h>

#include <algorithm>
#include <cstdlib>

namespace headsetrun {
namespace {

using namespace engine;

/// Where the hand is held, from the seated player's origin, in metres.
constexpr Vec3 HandPlace{0.2f, -0.3f, 0.3f};
/// A press is held this long in the game's time, and for this many pictures at least, and the hand
/// rests as long before it, so that the game sees the pointer arrive, the click go down and come up
/// at any frame rate.
constexpr double PressSeconds = 0.2;
constexpr int PressPictures = 2;
/// What is to be pressed has come fully into place after this long, as a person would wait.
constexpr double SettleSeconds = 0.6;
/// Wall-clock seconds to wait for a screen or a scene.
constexpr double Patience = 90.0;
/// Wall-clock seconds in the battle, of which the first few drive ahead.
constexpr double BattleSeconds = 60.0;
constexpr double DrivingSeconds = 8.0;

struct Options {
    Zelkova::LaunchOptions launch{.seed = 1, .size = {640, 360}};
    bool usesEgl = false;
};

/// The controller as this program works it: in the runtime's headset, whatever its own
/// controllers do.
class ScriptedHand : public Headset {
public:
    ScriptedHand() : _headset(Headset::Current()) { Install(this); }
    ~ScriptedHand() override { Install(&_headset); }
    ScriptedHand(const ScriptedHand&) = delete;
    ScriptedHand& operator=(const ScriptedHand&) = delete;

    std::optional<TrackedPose> HeadPose() const override { return _headset.HeadPose(); }
    Vec2 EyeImageSize() const override { return _headset.EyeImageSize(); }
    ControllerReading ReadController() const override { return reading; }
    void Recenter() override { _headset.Recenter(); }

    ControllerReading reading{.isConnected = true, .pose = {HandPlace}};

private:
    Headset& _headset;
};

class Run {
public:
    explicit Run(const Options& options)
        : _session(options.launch), _window("Zelkova", options.launch.size) {
        const Stopwatch clock;
        World::Current().GetClock().realTime = [clock] { return clock.Seconds(); };
    }

    void Play() {
        Press("First Contact");
        Press("Play");
        Await("the battle to start", [] { return Scenes::Active().Name() == "FirstContact"; });

        // Forward for a while, then wait and watch.
        const Stopwatch battle;
        _hand.reading.touch = Vec2(0.5f, 0.0f);
        PlayFor(DrivingSeconds);
        _hand.reading.touch.reset();
        PlayFor(BattleSeconds - battle.Seconds());

        PressButton(_hand.reading.isAppHeld);
        Press("LEAVE");
        Await("the way home", [] { return Scenes::Active().Name() == "Base"; });
        PlayFor(3.0);
    }

    std::string Summary() const {
        const HeadsetStatistics& statistics = _loop.Statistics();
        std::vector<double> gaps = statistics.gaps;
        std::ranges::sort(gaps);
        const double median = gaps.empty() ? 0.0 : gaps[gaps.size() / 2];
        const double longest = gaps.empty() ? 0.0 : gaps.back();
        const auto milliseconds = [](double seconds) { return std::round(seconds * 1e4) / 10; };
        return Json::Object({{"frames", statistics.frames},
                             {"both_eyes", statistics.bothEyes},
                             {"median_gap_ms", milliseconds(median)},
                             {"longest_gap_ms", milliseconds(longest)},
                             {"binding", std::string(statistics.binding)},
                             {"errors", statistics.failedCalls}})
            .Dump();
    }

private:
    void Frame() {
        if (PumpWindowEvents(_window.Handle()).isCloseRequested)
            throw Error("The window was closed");
        if (World::Current().IsQuitRequested()) throw Error("The game quit on its own");
        const std::int64_t before = Time::Frame();
        if (!_loop.RunFrame()) throw Error("The headset ended the game");
        if (Time::Frame() == before) return;
        _renderer.Show(_window.Size());
        _window.Present(false);
    }

    void PlayFor(double seconds) {
        for (const Stopwatch clock; clock.Seconds() < seconds;) {
            Frame();
        }
    }

    /// Plays until `seconds` of game time and `PressPictures` pictures have passed.
    void Wait(double seconds) {
        const double end = Time::Precise() + seconds;
        const std::int64_t last = Time::PicturesShown() + PressPictures;
        Await("the headset to show the game",
              [&] { return Time::Precise() >= end && Time::PicturesShown() >= last; });
    }

    template <class Condition>
    void Await(const char* what, Condition holds) {
        for (const Stopwatch clock; !holds(); Frame()) {
            if (clock.Seconds() > Patience) throw Error("Waited in vain for {}", what);
        }
    }

    /// Points at the visible label with this text and clicks.
    void Press(const std::string& text) {
        // Held by a reference, for it may be destroyed while it comes into place.
        Ref<Label> target;
        Await(fmt::format("\"{}\"", text).c_str(), [&] {
            const auto labels = FindAllInScenes<Label>();
            const auto found = std::ranges::find(labels, text, &Label::ShownText);
            target = found == labels.end() ? nullptr : *found;
            return target != nullptr;
        });
        // Let it come fully into place before it is pointed at.
        Wait(SettleSeconds);
        if (!target) throw Error("\"{}\" went away", text);
        const Camera* const camera = Camera::Main();
        if (!camera || !camera->Object().Parent()) throw Error("The view has no rig");
        const Vec3 point =
            camera->Object().Parent()->PointToLocal(target->GetRectangle().WorldCenter());
        _hand.reading.pose.rotation = LookRotation(point - HandPlace);
        Wait(PressSeconds);
        PressButton(_hand.reading.isClickHeld);
    }

    void PressButton(bool& button) {
        for (const bool isHeld : {true, false}) {
            button = isHeld;
            Wait(PressSeconds);
        }
    }

    Zelkova::GameSession _session;
    Window _window;
    Renderer _renderer;
    HeadsetLoop _loop{_renderer};
    ScriptedHand _hand;
};

} // namespace
} // namespace headsetrun

int main(int argumentCount, char** arguments) {
    headsetrun::Options options;
    Zelkova::CommandLine commandLine(
        "zelkova-headset",
        "Plays home, a battle and home again in the OpenXR headset that XR_RUNTIME_JSON names, "
        "and prints how steadily it was fed.",
        options.launch);
    commandLine.AddFlag("--egl", options.usesEgl, "Share the window's OpenGL through EGL");
    return commandLine.Run(argumentCount, arguments, [&] {
        if (options.usesEgl) setenv("SDL_VIDEO_X11_FORCE_EGL", "1", true);
        const engine::TemporaryFolder scratch;
        if (options.launch.dataFolder.empty()) options.launch.dataFolder = scratch.Path();
        headsetrun::Run run(options);
        run.Play();
        fmt::print("{}\n", run.Summary());
    });
}
