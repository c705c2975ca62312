#pragma once

#include "assets/driver/Vocabulary.h"
#include "assets/sound/Dsp.h"

namespace assets {

/// One wave through its filters and envelope. `hertz` is the pitch of a note; a layer's "pitch"
/// multiplies it.
Samples RenderTone(const Json& layer, float seconds, float hertz, std::uint64_t seed);

/// A note of a tune. Times are in beats.
struct Note {
    float start = 0;
    float length = 1;
    float hertz = 0;
};

/// Reads notes such as "C4:2 Eb4 G4+C5:.5 -:1 |": a length holds until the next one is given, "+"
/// makes a chord, "-" is a rest, and bar lines are for the eye.
std::vector<Note> ReadTune(const Json& text);

} // namespace assets
