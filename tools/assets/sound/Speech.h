#pragma once

#include "assets/driver/Vocabulary.h"
#include "assets/sound/Dsp.h"

namespace assets {

/// Has espeak-ng speak a layer's "say" in its "voice", at its "speed" and "voicePitch".
Samples Speak(const Json& layer);

} // namespace assets
