#include "engine/xr/HeadsetLoop.h"

#include "engine/core/Error.h"
#include "engine/core/Log.h"
#include "engine/core/Stopwatch.h"
#include "engine/device/Input.h"
#include "engine/render/Renderer.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/World.h"
#include "engine/xr/Controller.h"
#include "engine/xr/Display.h"

#include <array>
#include <thread>

namespace engine {
namespace {

constexpr std::chrono::milliseconds IdlePause{10};
/// Beyond this the game slows down instead of leaping ahead.
constexpr double LongestFrameSeconds = 0.2;
/// Playing stops short of the display time after this much wall-clock time, so that a costly
/// frame, such as a scene's start, does not hold back the picture too.
constexpr double LongestPlaySeconds = 0.1;
/// Those the first scene draws before the runtime waits for any: enough for what appears only
/// once the scene has stepped.
constexpr int WarmUpPictures = 3;
constexpr float HalfEyeDistance = 0.032f;

XrSpace CreateSpace(XrSession session, XrReferenceSpaceType type) {
    const XrReferenceSpaceCreateInfo info{.type = XR_TYPE_REFERENCE_SPACE_CREATE_INFO,
                                          .referenceSpaceType = type,
                                          .poseInReferenceSpace = xr::IdentityPose};
    XrSpace space = XR_NULL_HANDLE;
    xr::Check(xrCreateReferenceSpace(session, &info, &space), "track the headset");
    return space;
}

} // namespace

class HeadsetLoop::Session : public Headset, public Tracked {
public:
    Session(Renderer& renderer, double loadingFrameSeconds)
        : _renderer(renderer), _loadingFrameSeconds(loadingFrameSeconds) {
        _renderer.SetTimely(true);
        Install(this);
        World::Current().LoadingProgressed.Add(this, &Session::KeepRuntimeFed);
        World::Current().WorkersBusy.Add(this, &Session::FeedRuntime);
    }
    ~Session() override { Install(nullptr); }

    std::optional<TrackedPose> HeadPose() const override { return xr::RelativeTo(_origin, _head); }
    Vec2 EyeImageSize() const override { return Vec2(_display.EyeSize()); }

    ControllerReading ReadController() const override {
        ControllerReading reading = _reading;
        reading.pose = xr::RelativeTo(_origin, reading.pose);
        return reading;
    }

    void Recenter() override {
        // By heading alone, so that the horizon stays level.
        _origin = {_head.position, FromEuler(0.0f, Heading(_head.rotation * Axis::Forward), 0.0f)};
    }

    bool RunFrame() {
        HandleEvents();
        if (_isOver) return false;
        if (!_isRunning) {
            std::this_thread::sleep_for(IdlePause);
            return true;
        }

        if (!_playedUntil) WarmUp();
        _display.Wait();
        _head = xr::Locate(_view, _seat, _display.Time()).value_or(_head);
        _reading = _controller.Read(_seat, _display.Time());
        const int started = World::Get<SceneManager>().ReplacementCount();
        PlayUntilDisplayTime();
        // A scene starts behind an opaque fade, and its first pictures would cost several usual
        // ones: the fade's black is drawn in their place, until the ground is made, and the rest
        // of the cost follows a frame later.
        _renderer.SetVeiled(World::Get<SceneManager>().ReplacementCount() != started ||
                            _renderer.IsAwaitingGround());
        RecordFrame(_display.Submit(_renderer, _head));
        _renderer.SetVeiled(false);
        return true;
    }

    const HeadsetStatistics& Statistics() {
        _statistics.binding = _connection.Binding();
        _statistics.failedCalls = xr::FailedCalls() - _failedCallsBefore;
        return _statistics;
    }

private:
    void HandleEvents() {
        while (true) {
            XrEventDataBuffer event{XR_TYPE_EVENT_DATA_BUFFER};
            const XrResult result = xrPollEvent(_connection.Instance(), &event);
            xr::Check(result, "hear from the headset");
            if (result == XR_EVENT_UNAVAILABLE) return;

            if (event.type == XR_TYPE_EVENT_DATA_SESSION_STATE_CHANGED) {
                Enter(reinterpret_cast<const XrEventDataSessionStateChanged&>(event).state);
            } else if (event.type == XR_TYPE_EVENT_DATA_REFERENCE_SPACE_CHANGE_PENDING) {
                // The runtime has recentred, and its origin takes the place of ours.
                _origin = {};
            } else if (event.type == XR_TYPE_EVENT_DATA_INSTANCE_LOSS_PENDING) {
                _isOver = true;
            }
        }
    }

    void Enter(XrSessionState state) {
        if (state == XR_SESSION_STATE_READY) {
            const XrSessionBeginInfo info{.type = XR_TYPE_SESSION_BEGIN_INFO,
                                          .primaryViewConfigurationType = xr::StereoViews};
            xr::Check(xrBeginSession(_connection.Session(), &info), "begin the headset's session");
            _isRunning = true;
        } else if (state == XR_SESSION_STATE_STOPPING) {
            xr::Check(xrEndSession(_connection.Session()), "end the headset's session");
            _isRunning = false;
        }
        _isOver =
            _isOver || state == XR_SESSION_STATE_EXITING || state == XR_SESSION_STATE_LOSS_PENDING;
        World::Current().SetPaused(state != XR_SESSION_STATE_FOCUSED);
    }

    /// The first pictures of a scene cost several usual ones, in shaders, textures, the
    /// landscape and the pictures' own buffers; those of the first scene are made before the
    /// runtime waits for any, in both eyes as the runtime will ask for them, and finished, so
    /// that no picture the player sees pays for them.
    void WarmUp() {
        InputFeed::SetScreenSize(EyeImageSize());
        const Rect window{{-1.0f, -1.0f}, {1.0f, 1.0f}};
        const std::array<Eye, 2> eyes{Eye{{-HalfEyeDistance, 0.0f, 0.0f}, NoRotation, window},
                                      Eye{{HalfEyeDistance, 0.0f, 0.0f}, NoRotation, window}};
        _renderer.SetTimely(false);
        for (int picture = 0; picture < WarmUpPictures; ++picture) {
            World::Current().Step();
            _renderer.Draw(_display.EyeSize(), eyes);
            _renderer.Finish();
        }
        _renderer.SetTimely(true);
    }

    void PlayUntilDisplayTime() {
        const XrTime now = _display.Time();
        const double elapsed =
            _playedUntil ? 1e-9 * static_cast<double>(now - *_playedUntil) : World::FrameSeconds;
        const double seconds = std::clamp(elapsed, 0.0, LongestFrameSeconds);
        const long frames = std::max(std::lround(seconds / World::FrameSeconds), 1L);
        _playedUntil = now;

        InputFeed::SetScreenSize(EyeImageSize());
        _sinceWait.emplace();
        const Stopwatch playing;
        for (long frame = 0; frame < frames && playing.Seconds() < LongestPlaySeconds; ++frame) {
            World::Current().Step(seconds / static_cast<double>(frames));
        }
        _sinceWait.reset();
    }

    void KeepRuntimeFed() {
        // A scene in the making is nowhere to be seen yet, so the scenes that are can be drawn
        // afresh; while one starts they are half made or half gone.
        if (World::Get<SceneManager>().IsBuilding()) FeedRuntime();
    }

    void FeedRuntime() {
        if (!_sinceWait || _sinceWait->Seconds() < _loadingFrameSeconds) return;
        // A load that the drawing itself sets off must not feed the runtime from inside it.
        _sinceWait.reset();
        try {
            // The eyes are placed from the head where the last frame left the camera, so the
            // picture holds still in the world as the head turns.
            RecordFrame(_display.Submit(_renderer, _head));
            _display.Wait();
            _sinceWait.emplace();
        } catch (const Error&) {
            // No fault of the file being loaded; the frame's own submission will meet it again.
        }
    }

    void RecordFrame(bool isBothEyes) {
        // A frame that the runtime will not show is none of the player's.
        if (!_display.WantsPictures()) return;
        // Nor are the mirror's pictures.
        if (isBothEyes) ++World::Current().GetClock().picturesShown;
        ++_statistics.frames;
        _statistics.bothEyes += isBothEyes ? 1 : 0;
        if (_sinceFrame) _statistics.gaps.push_back(_sinceFrame->Seconds());
        _sinceFrame.emplace();
    }

    Renderer& _renderer;
    double _loadingFrameSeconds;
    const int _failedCallsBefore = xr::FailedCalls();
    xr::Connection _connection;
    XrSpace _seat = CreateSpace(_connection.Session(), XR_REFERENCE_SPACE_TYPE_LOCAL);
    XrSpace _view = CreateSpace(_connection.Session(), XR_REFERENCE_SPACE_TYPE_VIEW);
    xr::Controller _controller{_connection};
    xr::Display _display{_connection, _seat};

    bool _isRunning = false;
    bool _isOver = false;
    std::optional<XrTime> _playedUntil;
    /// Set only while the world plays.
    std::optional<Stopwatch> _sinceWait;
    HeadsetStatistics _statistics;
    std::optional<Stopwatch> _sinceFrame;

    // In the seat's space.
    TrackedPose _origin;
    TrackedPose _head;
    ControllerReading _reading;
};

HeadsetLoop::HeadsetLoop(Renderer& renderer, double loadingFrameSeconds)
    : _session(std::make_unique<Session>(renderer, loadingFrameSeconds)) {}

HeadsetLoop::~HeadsetLoop() = default;

bool HeadsetLoop::RunFrame() {
    try {
        return _session->RunFrame();
    } catch (const Error& error) {
        Log::Error("The headset is gone. {}", error.what());
        return false;
    }
}

const HeadsetStatistics& HeadsetLoop::Statistics() const {
    return _session->Statistics();
}

} // namespace engine
