#pragma once

#include "assets/model/Solids.h"

namespace assets {

/// The faces of the shape that a recipe's item names, in the item's own space; none for an item
/// that only groups others. docs/content.md lists the shapes.
Faces MakeShape(const Json& item, std::uint32_t seed);

} // namespace assets
