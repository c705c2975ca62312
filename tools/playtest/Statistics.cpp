/*
 * Collects a run's figures as it goes and turns them into one JSON object at the end.
 * `RecordFrame` belongs right after a frame of the world, since it reads that frame's number and
 * the loading time added since the last call, and keeps frames that loaded apart from those that
 * only played. Units are counted on some frames and once more by `Summarize`, so the final state
 * is included.
 */
#include "playtest/Statistics.h"

#include "engine/core/Crypto.h"
#include "engine/navigation/Navigation.h"
#include "engine/physics/Physics.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/World.h"
#include "game/battle/units/Unit.h"
#include "playtest/Census.h"
#include "playtest/Journal.h"

#include <sys/resource.h>

#include <numeric>

namespace playtest {

using namespace engine;
using Zelkova::Unit;

namespace {

constexpr int FramesPerUnitCount = 30;

double MeanMilliseconds(double seconds, std::int64_t count) {
    // Without the check, a run that drew no picture would divide zero by zero.
    return count > 0 ? 1000.0 * seconds / static_cast<double>(count) : 0.0;
}

template <class T>
double MillisecondsPerFrameIn() {
    const T* const system = World::Find<T>();
    // Averaged over all frames, those that loaded included, unlike `frame_ms_mean`. A system that
    // the world doesn't have counts as 0.
    return system ? MeanMilliseconds(system->BusySeconds(), Time::Frame()) : 0.0;
}

double PeakMegabytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    // Linux gives `ru_maxrss` in kilobytes.
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

std::string StateHash() {
    std::string state;
    for (const Unit* unit : FindAllInScenes<Unit>(Inactive::Include)) {
        const Vec3 position = unit->Object().Position();
        const Vec3 angles = unit->Object().Euler();
        // Hexadecimal floats keep every bit, so the smallest drift between two runs changes the
        // hash, where rounded decimals could hide it. The order in which the units are found
        // counts too.
        state += fmt::format("{:a} {:a} {:a} {:a} {:a} {:a} {} {}\n", position.x, position.y,
                             position.z, angles.x, angles.y, angles.z, unit->IsKnockedOut(),
                             static_cast<int>(unit->CurrentOrder()));
    }
    return Crypto::Hex(Crypto::Md5(state));
}

} // namespace

void Statistics::RecordFrame(double seconds) {
    const double loading = World::Get<SceneManager>().LoadingSeconds();
    // `LoadingSeconds` is a running total. If it goes from 2.0 to 2.5, this frame accounts for
    // 0.5, and 2.5 is kept for the next.
    const double loaded = loading - std::exchange(_loadingSecondsSeen, loading);
    // A scene's first frames are part of its loading. The first scene is built before any frame.
    if (loaded > 0.0) {
        // A later load happens within the frame, so `seconds` holds it already and adding it would
        // count it twice. Only before frame 1 does it lie outside: 1.5 s of loading and a frame of
        // 0.02 s make 1.52 s.
        _longestLoad = std::max(_longestLoad, seconds + (Time::Frame() == 1 ? loaded : 0.0));
    } else {
        _frameSeconds.push_back(seconds);
    }
    _battle.Witness();
    if (Time::Frame() % FramesPerUnitCount == 0) CountUnits();
}

void Statistics::RecordCensus(const Journal& journal) {
    const double heapBefore = HeapMegabytes();
    Json census = TakeCensus();
    // Capacity, not size, because a vector occupies what it has reserved.
    const double records = static_cast<double>(_frameSeconds.capacity() * sizeof(double) +
                                               journal.CountBytes() + _battle.CountBytes());
    census.Set("records_mb", records / BytesPerMegabyte + _censusMegabytes);
    _censuses.Append(std::move(census));
    // The growth since `heapBefore` is what this census keeps on the heap. It is added only now,
    // so it shows up in the next census's `records_mb`, not in its own.
    _censusMegabytes += HeapMegabytes() - heapBefore;
}

void Statistics::RecordPicture(double seconds, DrawStats cost) {
    ++_pictures;
    _drawSeconds += seconds;
    // Each maximum stands alone; the two may come from different pictures.
    _costliestPicture.drawCalls = std::max(_costliestPicture.drawCalls, cost.drawCalls);
    _costliestPicture.triangles = std::max(_costliestPicture.triangles, cost.triangles);
}

Json Statistics::Summarize(const Journal& journal) {
    CountUnits();
    std::ranges::sort(_frameSeconds);
    const auto percentile = [this](std::size_t percent) {
        if (_frameSeconds.empty()) return 0.0;
        // The index is rounded down: of 201 sorted frames, 99 percent picks index 198 and 100
        // percent the last, 200.
        return 1000.0 * _frameSeconds[(_frameSeconds.size() - 1) * percent / 100];
    };
    const double playing = std::accumulate(_frameSeconds.begin(), _frameSeconds.end(), 0.0);

    return Json::Object({{"frames", Time::Frame()},
                         {"game_seconds", Time::Precise()},
                         {"wall_seconds", _wallClock.Seconds()},
                         {"frame_ms_mean", MeanMilliseconds(playing, std::ssize(_frameSeconds))},
                         {"frame_ms_p99", percentile(99)},
                         {"frame_ms_max", percentile(100)},
                         {"physics_ms_mean", MillisecondsPerFrameIn<Physics>()},
                         {"navigation_ms_mean", MillisecondsPerFrameIn<Navigation>()},
                         {"draw_ms_mean", MeanMilliseconds(_drawSeconds, _pictures)},
                         {"draw_calls_max", _costliestPicture.drawCalls},
                         {"triangles_max", _costliestPicture.triangles},
                         {"load_ms_max", 1000.0 * _longestLoad},
                         {"peak_rss_mb", PeakMegabytes()},
                         {"units_peak", _unitsPeak},
                         {"casualties", _casualties},
                         {"battle", _battle.Summarize()},
                         {"warnings", journal.Count(Log::Level::Warning)},
                         {"errors", journal.Count(Log::Level::Error)},
                         {"state_hash", StateHash()},
                         {"censuses", _censuses}});
}

void Statistics::CountUnits() {
    const std::vector<Unit*> units = FindAllInScenes<Unit>();
    const auto lost = static_cast<int>(std::ranges::count_if(units, &Unit::IsKnockedOut));
    // The peak counts only units still standing: 40 found with 3 knocked out count as 37. Both
    // figures only rise, so a later scene with fewer units doesn't lower them.
    _unitsPeak = std::max(_unitsPeak, static_cast<int>(units.size()) - lost);
    _casualties = std::max(_casualties, lost);
    _battle.Observe();
}

} // namespace playtest
