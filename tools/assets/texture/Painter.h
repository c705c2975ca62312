#pragma once

#include "assets/driver/RecipeBook.h"
#include "assets/texture/Canvas.h"

namespace assets {

/// Paints pictures from recipes, layer upon layer; docs/content.md has the language.
class Painter {
public:
    Painter(BakeJob& job, const RecipeBook& book, const Palette& palette)
        : _job(job), _book(book), _palette(palette) {}

    Canvas Paint(const Json& recipe) const;

private:
    struct Context;

    void PaintLayer(Canvas& canvas, const Json& recipe, Context outer) const;
    void PaintModel(Canvas& canvas, const Json& portrait) const;

    BakeJob& _job;
    const RecipeBook& _book;
    const Palette& _palette;
};

} // namespace assets
