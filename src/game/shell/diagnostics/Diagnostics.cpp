/*
 * Measures the frame rate and offers switches for finding out what costs time. FPSLogger measures
 * in an endless routine, and both logs each result and raises it as an event. DisablerPerfTool
 * works through its list once, while PerfTools changes a setting when one of its named methods is
 * called.
 */
#include "game/shell/diagnostics/Diagnostics.h"

#include "engine/core/Log.h"
#include "engine/core/Text.h"
#include "engine/render/Graphics.h"
#include "engine/scene/Services.h"
#include "engine/scene/reflection/TypeBuilder.h"
#include "engine/terrain/Terrain.h"

namespace Zelkova {

using namespace engine;

namespace {

constexpr int FramesPerMeasurement = 60;
constexpr float DisabledSeconds = 10.0f;

} // namespace

void FPSLogger::OnFirstFrame() {
    Services::Register(this);
    StartRoutine(Measure());
}

Routine FPSLogger::Measure() {
    while (true) {
        const float startTime = Time::Real();
        const std::int64_t startPictures = Time::PicturesShown();
        // The window is 60 frames, however long they take, so a slow device reports less often. If
        // 45 pictures were shown in 1.5 seconds of real time, the result is 30.
        for (int frame = 0; frame < FramesPerMeasurement; ++frame) {
            co_await NextFrame();
        }
        // Pictures, not frames: a slow display is made up for by playing several frames a picture.
        _fps =
            static_cast<float>(Time::PicturesShown() - startPictures) / (Time::Real() - startTime);
        OnFpsComputed.Raise(_fps);
        Log::Info("FPS: {}", Text::Grouped(_fps));
    }
}

void PerfTools::Describe(TypeBuilder<PerfTools>& type) {
    type.Setting("_windZone", &PerfTools::_windZone)
        .Setting("_terrain", &PerfTools::_terrain)
        .Method("ToggleWind", &PerfTools::ToggleWind)
        .Method("ToggleQuality", &PerfTools::ToggleQuality)
        .Method("ToggleDetails", &PerfTools::ToggleDetails)
        .Method("TargetFrameRateNeg", &PerfTools::TargetFrameRateNeg)
        .Method("TargetFrameRateZero", &PerfTools::TargetFrameRateZero)
        .Method("TargetFrameRateOneTwenty", &PerfTools::TargetFrameRateOneTwenty);
}

void PerfTools::ToggleWind() {
    if (_windZone) _windZone->SetActive(!_windZone->IsActiveSelf());
}

void PerfTools::ToggleQuality() {
    Graphics& graphics = Graphics::Get();
    // Steps up one level and wraps from the last to 0.
    graphics.SetQualityLevel((graphics.QualityLevel() + 1) % Graphics::QualityLevels);
}

void PerfTools::ToggleDetails() {
    if (_terrain) _terrain->SetDrawsFoliage(!_terrain->DrawsFoliage());
}

void PerfTools::TargetFrameRateNeg() {
    Graphics::Get().SetTargetFrameRate(-1);
}

void PerfTools::TargetFrameRateZero() {
    Graphics::Get().SetTargetFrameRate(0);
}

void PerfTools::TargetFrameRateOneTwenty() {
    Graphics::Get().SetTargetFrameRate(120);
}

void DisablerPerfTool::Describe(TypeBuilder<DisablerPerfTool>& type) {
    type.Setting("_objectsToDisable", &DisablerPerfTool::_objectsToDisable);
}

void DisablerPerfTool::OnFirstFrame() {
    StartRoutine(DisableInTurn());
}

// With three objects, the first goes off after 10 seconds, the second after 20 as the first
// returns, and the third after 30 as the second returns. Nothing follows the last, so it stays
// off.
Routine DisablerPerfTool::DisableInTurn() {
    Ref<SceneObject> previous;
    // The loop holds a reference into the list while suspended, so the list must not change while
    // this runs.
    for (const Ref<SceneObject>& object : _objectsToDisable) {
        co_await Seconds(DisabledSeconds);
        // A missing entry still costs its 10 seconds, and the object disabled before it stays off
        // until the next one that exists.
        if (!object) continue;
        object->SetActive(false);
        if (previous) previous->SetActive(true);
        previous = object;
        Log::Info("Disabled {}", object->Name());
    }
}

void DestroyLogger::OnDestroyed() {
    Log::Info("DESTROYED {} ({})", Log::StackTrace(), Object().Path());
}

} // namespace Zelkova
