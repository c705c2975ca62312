/*
 * Draws each named recipe into one cell of a grid on a sheet of fixed size. The folder of the
 * job's recipe decides how: under "models/" an entry is built, measured in the log and drawn as a
 * portrait, and anywhere else it is painted as a picture and shrunk to its cell. The recipe book
 * and palette are loaded once and shared by all cells.
 */
#include "assets/texture/ContactSheet.h"

#include "assets/model/ModelBuilder.h"
#include "assets/texture/Painter.h"
#include "engine/core/Log.h"

namespace assets {
namespace {

constexpr Int2 SheetSize(1800, 1200);
constexpr Vec4 Backdrop(0.56f, 0.62f, 0.66f, 1.0f);

std::string Format(Vec3 point) {
    return fmt::format("({:.2f}, {:.2f}, {:.2f})", point.x, point.y, point.z);
}

// Vertices are relative to the pivot of their node, so the pivot is added for the bounds. Every
// three vertices make a triangle. The model must have at least one node, whose name stands for the
// whole.
void LogMeasures(const Model& model) {
    std::size_t vertices = 0;
    Vec3 low(engine::Infinity);
    Vec3 high(-engine::Infinity);
    for (const ModelNode& node : model.nodes) {
        vertices += node.triangles.size();
        for (const ModelVertex& vertex : node.triangles) {
            low = glm::min(low, node.pivot + vertex.position);
            high = glm::max(high, node.pivot + vertex.position);
        }
    }
    engine::Log::Info("{}: {} triangles, {} to {}", model.nodes[0].name, vertices / 3, Format(low),
                      Format(high));
    for (const ModelNode& node : model.nodes) {
        if (node.parent < 0) continue;
        const ModelNode& parent = model.nodes[static_cast<std::size_t>(node.parent)];
        // Pivots share the model's space, so the difference is the offset from the parent.
        engine::Log::Info("  {}/{} {}", parent.name, node.name, Format(node.pivot - parent.pivot));
    }
}

Canvas ShrunkToFit(const Canvas& picture, Int2 cell) {
    // Rounds up, so that the picture surely fits. For 1024 x 512 in a cell of 300 x 400 the
    // factors are 4 and 2; the larger serves both sides and gives 256 x 128. A small picture gets
    // 1 and is not enlarged.
    const Int2 factor = (picture.Size() + cell - 1) / cell;
    return picture.Reduced(std::max(factor.x, factor.y));
}

} // namespace

Canvas DrawContactSheet(BakeJob& job, std::vector<std::string> names, const PortraitView& view) {
    const RecipeBook book(job, job.RecipePath());
    const Palette palette(job);
    if (names.empty()) {
        for (const auto& [name, recipe] : book.Entries().Members())
            names.push_back(name);
    }
    // At least 1, since an empty book would otherwise lead to a division by zero columns.
    const int count = std::max(static_cast<int>(names.size()), 1);
    // Seven names give 3 columns and 3 rows, hence cells of 600 x 400.
    const int columns = engine::CeilToInt(std::sqrt(static_cast<float>(count)));
    const Int2 cell = SheetSize / Int2(columns, (count + columns - 1) / columns);

    Canvas sheet(SheetSize, Backdrop);
    int index = 0;
    for (const std::string& name : names) {
        const Int2 corner = cell * Int2(index % columns, index / columns);
        if (job.RecipePath().starts_with("models/")) {
            const Model model = BuildModel(book, palette, name);
            LogMeasures(model);
            sheet.Draw(DrawPortrait(model, cell, view), corner);
        } else {
            sheet.Draw(ShrunkToFit(Painter(job, book, palette).Paint(book.Entries()[name]), cell),
                       corner);
        }
        ++index;
    }
    return sheet;
}

} // namespace assets
