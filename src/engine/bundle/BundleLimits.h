#pragma once

#include <cstdint>

namespace engine {

/// The largest scenario bundle, in bytes, that the server offers, the game downloads and the
/// loader opens.
inline constexpr std::uintmax_t MaxBundleBytes = 128 << 20;

} // namespace engine
