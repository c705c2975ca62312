/*
 * Looks up what recipes refer to by name. A RecipeBook gathers parts from its own file and the
 * included ones, then lays items over the parts they use; a Palette turns colour names into
 * colours.
 */
#include "assets/driver/RecipeBook.h"

#include "engine/core/Text.h"

#include <fmt/core.h>

namespace assets {

RecipeBook::RecipeBook(BakeJob& job, const std::string& path) {
    const auto addParts = [this](const Json& parts) {
        for (const auto& [name, part] : parts.Members()) {
            if (!_parts.emplace(name, part).second) part.Fail("this name is already taken");
        }
    };
    const Json book = job.Read(path);
    book.AllowOnly({"include", "parts", "bake"});
    for (const Json& include : book.Items("include"))
        addParts(job.Read(include.AsText())["parts"]);
    addParts(book.Get("parts", Json::Object()));
    _entries = book["bake"];
    // Entries join the parts, so one entry can build on another and their names must differ from
    // those of all parts.
    addParts(_entries);
}

Json RecipeBook::Resolve(const Json& item) const {
    Json resolved = item;
    for (int depth = 0; resolved.Find("use"); ++depth) {
        const Json name = resolved["use"];
        const auto part = _parts.find(name.AsText());
        if (part == _parts.end()) name.Fail(fmt::format("there is no part \"{}\"", name.AsText()));
        if (depth > MaxDepth) name.Fail("this part uses itself");
        // The item's own "use" must go before merging, or it would hide the one in the part. With
        // {"use": "A", "x": 1} over A = {"use": "B", "x": 2}, x stays 1 and the next round looks
        // up B.
        resolved.Erase("use");
        resolved = part->second.Merged(resolved);
    }
    return resolved;
}

engine::Color Palette::Find(const Json& color) const {
    if (color.AsText().starts_with('#')) return color.As<engine::Color>();

    const std::vector<std::string> words = engine::Text::Split(color.AsText(), '*');
    const Json* const named = words.empty() ? nullptr : _colors.Find(words.front());
    const std::optional<double> brightness =
        words.size() == 2 ? engine::Text::ParseNumber(words.back()) : 1.0;
    if (!named || !brightness || words.size() > 2) {
        color.Fail(fmt::format("\"{}\" is not a colour of the palette", color.AsText()));
    }
    const auto base = named->As<engine::Color>();
    // Scaling the colour scales its alpha too, so the original alpha is put back.
    return (base * static_cast<float>(*brightness)).WithAlpha(base.a);
}

} // namespace assets
