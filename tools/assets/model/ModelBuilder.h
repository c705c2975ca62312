#pragma once

#include "assets/driver/RecipeBook.h"
#include "assets/model/Model.h"

namespace assets {

/// Builds the model that a book's entry of that name describes; docs/content.md has the language.
Model BuildModel(const RecipeBook& book, const Palette& palette, const std::string& name);

} // namespace assets
