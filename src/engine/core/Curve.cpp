/*
 * Interpolates a value over time with cubic pieces between neighbouring keys. The constructor
 * gives each key that lacks a slope one taken from the chords beside it, so `Evaluate` can
 * dereference slopes without a test. Its binary search relies on the keys being in order of time.
 */
#include "engine/core/Curve.h"

#include <algorithm>

namespace engine {

Curve::Curve(std::vector<Key> keys) : _keys(std::move(keys)) {
    for (std::size_t index = 0; index < _keys.size(); ++index) {
        if (!_keys[index].slope) _keys[index].slope = NaturalSlope(index);
    }
}

float Curve::Evaluate(float time) const {
    if (_keys.empty()) return 0.0f;
    // The first key strictly later than `time`, so `span` below is above zero even where two keys
    // share a time.
    const auto next = std::ranges::upper_bound(_keys, time, {}, &Key::time);
    if (next == _keys.begin()) return _keys.front().value;
    if (next == _keys.end()) return _keys.back().value;

    // Cubic Hermite segment.
    const Key& from = *(next - 1);
    const float span = next->time - from.time;
    const float t = (time - from.time) / span;
    const float u = 1.0f - t;
    return u * u * ((1.0f + 2.0f * t) * from.value + t * span * *from.slope) +
           t * t * ((1.0f + 2.0f * u) * next->value - u * span * *next->slope);
}

float Curve::ChordSlope(std::size_t from) const {
    const float span = _keys[from + 1].time - _keys[from].time;
    return span > 0.0f ? (_keys[from + 1].value - _keys[from].value) / span : 0.0f;
}

float Curve::NaturalSlope(std::size_t index) const {
    if (_keys.size() < 2) return 0.0f;
    if (index == 0) return ChordSlope(0);
    if (index + 1 == _keys.size()) return ChordSlope(index - 1);

    // The harmonic mean of the two chords keeps a monotonic run of keys monotonic.
    const float before = ChordSlope(index - 1);
    const float after = ChordSlope(index);
    // Chords of 1 and 3 give 2 * 3 / 4 = 1.5. Where the chords differ in sign or one is flat the
    // slope is 0, which keeps a peak at its key.
    return before * after > 0.0f ? 2.0f * before * after / (before + after) : 0.0f;
}

} // namespace engine
