#pragma once

#include <string>

namespace Zelkova::UsernameGenerator {

/// A player's first display name; always a valid one.
std::string GenerateUsername();

} // namespace Zelkova::UsernameGenerator
