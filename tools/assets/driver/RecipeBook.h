#pragma once

#include "assets/driver/BakeJob.h"

namespace assets {

/// A recipe file for a family of models, pictures or sounds: the entries to "bake", the "parts"
/// that they share, and the files whose parts it may use too ("include").
class RecipeBook {
public:
    RecipeBook(BakeJob& job, const std::string& path);

    const Json& Entries() const { return _entries; }
    /// `item` laid over the part or entry that its "use" names, if it has one.
    Json Resolve(const Json& item) const;

    /// How deep parts may nest; deeper can only be a part that contains itself.
    static constexpr int MaxDepth = 32;

private:
    Json _entries;
    std::map<std::string, Json> _parts;
};

/// The named colours that all models and pictures share.
class Palette {
public:
    explicit Palette(BakeJob& job) : _colors(job.Read("_palette.json")) {}

    /// Reads a name, a name and a brightness ("olive*0.8"), or "#rrggbb[aa]".
    engine::Color Find(const Json& color) const;

private:
    Json _colors;
};

} // namespace assets
