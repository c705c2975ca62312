#pragma once

#include <fmt/core.h>

#include <cstdint>
#include <cstdlib>
#include <span>
#include <string_view>

/// libFuzzer calls this with each input. A crash or an escaping exception is a finding.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace fuzz {

/// Makes a finding of a broken promise.
inline void Require(bool holds, std::string_view promise) {
    if (holds) return;
    fmt::print(stderr, "Broken: {}\n", promise);
    std::abort();
}

inline std::string_view AsText(std::span<const std::uint8_t> bytes) {
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

} // namespace fuzz
