/*
 * Builds, encodes and writes one model for each entry of the job's recipe book; the encoder calls
 * back into the shared painter for the pictures that it has to embed.
 */
#include "assets/model/ModelBaker.h"

#include "assets/model/GltfWriter.h"
#include "assets/model/ModelBuilder.h"
#include "assets/texture/Painter.h"

namespace assets {

void BakeModels(BakeJob& job) {
    const RecipeBook book(job, job.RecipePath());
    const Palette palette(job);
    const Painter painter(job, book, palette);
    const auto paintPng = [&](const Json& picture) { return painter.Paint(picture).EncodePng(); };
    for (const auto& [name, recipe] : book.Entries().Members()) {
        job.Write("models/" + name + ".glb", EncodeGlb(BuildModel(book, palette, name), paintPng));
    }
}

} // namespace assets
