#pragma once

#include "engine/core/Math.h"
#include "engine/scene/Routine.h"
#include "engine/scene/Time.h"

// Routines that carry a number to a target. Each hands it to `show` at once and then every frame,
// and ends exactly on the target.
namespace Zelkova::Easing {

/// At an even pace.
template <class Show>
engine::Routine Linear(float from, float to, float seconds, Show show) {
    for (float elapsed = 0.0f; elapsed < seconds; elapsed += engine::Time::Delta()) {
        show(engine::Lerp(from, to, elapsed / seconds));
        co_await engine::NextFrame();
    }
    show(to);
}

/// Like a damped spring that stiffens as the time runs out.
template <class Show>
engine::Routine Settle(float from, float to, float seconds, Show show) {
    float value = from;
    float velocity = 0.0f;
    while (seconds > 0.0f) {
        show(value);
        co_await engine::NextFrame();
        seconds -= engine::Time::Delta();
        value = engine::SmoothDamp(value, to, velocity, seconds, engine::Time::Delta());
    }
    show(to);
}

} // namespace Zelkova::Easing
