/*
 * Paints the entries of the job's recipe book with one shared palette; book and palette must
 * outlive the painter, which refers to them.
 */
#include "assets/texture/TextureBaker.h"

#include "assets/texture/Painter.h"

namespace assets {

void BakeTextures(BakeJob& job) {
    const RecipeBook book(job, job.RecipePath());
    const Palette palette(job);
    const Painter painter(job, book, palette);
    for (const auto& [name, recipe] : book.Entries().Members()) {
        job.Write("textures/" + name + ".png", painter.Paint(recipe).EncodePng());
    }
}

} // namespace assets
