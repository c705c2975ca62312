/*
 * Flattens a description into one plain object by laying layers over each other: first the files
 * it extends, in their order, then its own keys. The "$name" texts of a file are filled in before
 * it is laid, so a "with" inside it can pass its own parameters on. Children are found by key or
 * path and go through the same steps, which makes Apply, ApplyBases and ApplyToChild recursive.
 * One Expander serves one expansion, since it keeps the files read, the stack of files being
 * applied and the count of layers.
 */
#include "engine/scene/content/Blueprint.h"

#include "engine/core/Error.h"
#include "engine/scene/World.h"
#include "engine/scene/content/Content.h"
#include "engine/scene/reflection/TypeRegistry.h"

namespace engine {
namespace {

// Far beyond any real scene, but they stop a few small files that multiply one another.
constexpr int MaxLayers = 200'000;
// Each base and each step down to a child adds one, so a child that extends a file uses two.
constexpr int MaxDepth = 64;

/// `json` with each text "$name" replaced by that parameter.
Json Substituted(const Json& json, const Json& parameters) {
    // Only a whole text counts: "$size" may become a number or an object, while "big$size" stays.
    // A name without a value stays as it is too.
    if (json.IsText() && json.AsText().starts_with('$')) {
        const Json* const value = parameters.Find(std::string_view(json.AsText()).substr(1));
        return value ? *value : json;
    }
    if (json.IsArray()) {
        std::vector<Json> items;
        for (const Json& item : json.Items()) {
            items.push_back(Substituted(item, parameters));
        }
        return json.WithItems(std::move(items));
    }
    if (!json.IsObject()) return json;
    Json result = json;
    for (const auto& [key, value] : json.Members()) {
        result.Set(key, Substituted(value, parameters));
    }
    return result;
}

/// Lays descriptions over one another.
class Expander {
public:
    void Apply(Json& object, const Json& layer, int depth) {
        if (depth > MaxDepth || ++_layers > MaxLayers) layer.Fail("too many objects");
        ApplyBases(object, layer, depth);
        for (const auto& [key, value] : layer.Members()) {
            if (key == "extends" || key == "with" || key == "parameters") continue;
            if (key == "children") {
                for (const auto& [path, child] : value.Members()) {
                    ApplyToChild(object, path, child, depth + 1);
                }
            } else if (value.IsNull()) {
                object.Erase(key);
            } else {
                const Json* const earlier = object.Find(key);
                // Merging keeps what the layer leaves out: a layer that sets one value of "Light"
                // keeps the others.
                object.Set(key, earlier ? earlier->Merged(value) : value);
            }
        }
    }

    /// The file's description with its parameters filled in from `given` or their defaults.
    static Json Filled(const Json& file, const Json& given) {
        const Json* const defaults = file.Find("parameters");
        return defaults ? Substituted(file, defaults->Merged(given)) : file;
    }

private:
    void ApplyBases(Json& object, const Json& layer, int depth) {
        const Json* const bases = layer.Find("extends");
        const Json given = layer.Get("with", Json::Object());
        // Each base is given all of "with", so a name is wrong only if none of them declares it.
        // Parameters of a base's own bases do not count.
        Json unused = given;
        for (const Json& path : !bases             ? std::vector<Json>()
                                : bases->IsArray() ? bases->Items()
                                                   : std::vector(1, *bases)) {
            // Only files still being applied are listed, so one template may be used many times
            // side by side but not inside itself.
            if (std::ranges::find(_openFiles, path.AsText()) != _openFiles.end()) {
                path.Fail("the templates extend or contain each other in a cycle");
            }
            const Json& file = Read(path);
            const Json parameters = file.Get("parameters", Json::Object());
            for (const auto& [name, fallback] : parameters.Members()) {
                unused.Erase(name);
            }
            _openFiles.push_back(path.AsText());
            Apply(object, Filled(file, given), depth + 1);
            _openFiles.pop_back();
        }
        for (const auto& [name, value] : unused.Members()) {
            value.Fail("no template that this extends has such a parameter");
        }
    }

    /// `path` is a child's key, or leads through existing children as in "Hull/Turret".
    void ApplyToChild(Json& parent, std::string_view path, const Json& layer, int depth) {
        const std::size_t slash = path.find('/');
        const std::string_view key = path.substr(0, slash);
        Json children = parent.Get("children", Json::Object());
        // Without a second holder, the list is changed in place instead of copied.
        parent.Erase("children");
        // A path must lead through children that exist, and only an existing child can be removed.
        // A plain new key adds a child.
        if ((slash != path.npos || layer.IsNull()) && !children.Find(key)) {
            layer.Fail(fmt::format("there is no child \"{}\"", key));
        }

        Json child = children.Get(key, Json::Object());
        if (slash != path.npos) {
            ApplyToChild(child, path.substr(slash + 1), layer, depth + 1);
        } else if (!layer.IsNull()) {
            Apply(child, layer, depth);
        }
        children.Set(key, std::move(child));
        if (slash == path.npos && layer.IsNull()) children.Erase(key);
        parent.Set("children", std::move(children));
    }

    const Json& Read(const Json& path) {
        const std::string& name = path.AsText();
        // A file is read once per expansion. The reference stays good while others are added, as a
        // map does not move its elements.
        if (const auto known = _files.find(name); known != _files.end()) return known->second;
        try {
            const auto import = World::Get<TypeRegistry>().FindImporter(name);
            return _files.emplace(name, import ? import(name) : Content::ReadJson(name))
                .first->second;
        } catch (const Error& error) {
            path.Fail(error.what());
        }
    }

    std::map<std::string, Json> _files;
    std::vector<std::string> _openFiles;
    int _layers = 0;
};

} // namespace

// Nothing gives parameters to the outermost description, so its own defaults fill it.
Json ExpandBlueprint(const Json& description) {
    Json object = Json::Object();
    Expander().Apply(object, Expander::Filled(description, Json::Object()), 0);
    return object;
}

bool IsComponentKey(std::string_view key) {
    return !key.empty() && key.front() >= 'A' && key.front() <= 'Z';
}

} // namespace engine
