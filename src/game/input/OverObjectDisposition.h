#pragma once

namespace Zelkova {

/// What the thing under the reticle is to the player.
enum class OverObjectDisposition { Neutral, Friendly, Enemy, MoveTo, None };

} // namespace Zelkova
