#pragma once

#include "engine/core/Json.h"
#include "engine/core/Stopwatch.h"
#include "engine/render/DrawStats.h"
#include "playtest/BattleRecord.h"

namespace playtest {

class Journal;

/// What a run cost and how it ended.
class Statistics {
public:
    /// `seconds` is the wall-clock time of the frame just played, with any loading that it did.
    void RecordFrame(double seconds);
    void RecordPicture(double seconds, engine::DrawStats cost);
    /// Notes what the game holds now, and how much of the memory is this run's own records.
    void RecordCensus(const Journal& journal);

    engine::Json Summarize(const Journal& journal);

private:
    void CountUnits();

    engine::Stopwatch _wallClock;
    std::vector<double> _frameSeconds;
    double _loadingSecondsSeen = 0.0;
    double _longestLoad = 0.0;

    int _pictures = 0;
    double _drawSeconds = 0.0;
    engine::DrawStats _costliestPicture;

    int _unitsPeak = 0;
    int _casualties = 0;
    BattleRecord _battle;
    engine::Json _censuses = engine::Json::Array();
    double _censusMegabytes = 0.0;
};

} // namespace playtest
