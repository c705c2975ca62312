/*
 * Walks a scene's JSON before it is built and throws at the first thing that the rules do not
 * permit. An `Inspector` goes down the tree of objects, carrying depth and accumulated scale, and
 * hands each component to a second recursion over its values. Classes and object keys are matched
 * against lists of what is allowed, so a new one is refused until it is added.
 */
#include "engine/bundle/SceneRules.h"

#include "engine/core/Error.h"
#include "engine/scene/content/Blueprint.h"

#include <algorithm>
#include <array>

namespace engine {

namespace {

constexpr int MaxObjects = 4000;
constexpr int MaxDepth = 12;
constexpr double MaxMagnitude = 20'000.0;
/// For the product of an object's scale and its ancestors', and for the inverse of that.
constexpr float MaxScale = 1000.0f;

/// The settings of scenery that name a file.
constexpr std::array<std::string_view, 5> FileSettings{"mesh", "texture", "clip", "data",
                                                       "_navigationData"};

template <class List, class Value>
bool Holds(const List& list, const Value& value) {
    return std::ranges::find(list, value) != list.end();
}

// Serves a single check, as its counts of objects and classes run on over the whole scene.
class Inspector {
public:
    explicit Inspector(const SceneRules& rules) : _rules(rules) {}

    // `scale` is the product of the scales down to `parent`, and `depth` is zero for the scene
    // itself.
    void CheckChildren(const Json& parent, int depth, Vec3 scale) {
        const Json* const children = parent.Find("children");
        if (!children) return;
        for (const auto& [name, child] : children->Members()) {
            if (name.find('/') != name.npos) child.Fail("a name cannot hold a slash");
            // Objects directly in the scene get depth 1, so twelve levels pass and a thirteenth
            // fails.
            if (depth >= MaxDepth) child.Fail("nested too deeply");
            if (++_objects > MaxObjects)
                child.Fail(fmt::format("more than {} objects", MaxObjects));
            // Signs are dropped, so mirrored objects are judged by size alone. A child scaled by
            // 20 in a parent scaled by 100 comes to 2000 and fails, though each would pass alone.
            CheckObject(child, depth + 1, scale * glm::abs(child.Get("scale", Vec3(1.0f))));
        }
    }

private:
    void CheckObject(const Json& object, int depth, Vec3 scale) {
        for (const float factor : {scale.x, scale.y, scale.z}) {
            if (factor > MaxScale || factor < 1.0f / MaxScale) object.Fail("too extreme a scale");
        }
        for (const auto& [key, value] : object.Members()) {
            if (IsComponentKey(key)) {
                // What follows a `#` only tells components of one class apart, so "X#2" is looked
                // up and counted as "X".
                CheckComponent(std::string_view(key).substr(0, key.find('#')), value);
            } else if (key != "children") {
                CheckOwnValue(key, value);
            }
        }
        CheckChildren(object, depth, scale);
    }

    void CheckOwnValue(std::string_view key, const Json& value) const {
        if (key == "layer") {
            if (!Holds(_rules.layers, value.As<int>())) value.Fail("this layer is not allowed");
        } else if (Holds(std::array{"position", "rotation", "scale", "active", "name"}, key)) {
            CheckValue(value);
        } else {
            value.Fail("not allowed in a bundle");
        }
    }

    void CheckComponent(std::string_view name, const Json& settings) {
        const auto allowed = _rules.classes.find(name);
        if (allowed == _rules.classes.end()) settings.Fail("this class is not allowed in a bundle");
        // Counted before the comparison: with a limit of 2, the third one fails. The key comes
        // from the rules, which outlive the inspector, not from the scene's text.
        if (++_counts[allowed->first] > allowed->second) {
            settings.Fail(fmt::format("more than {} of this class", allowed->second));
        }
        CheckValue(settings);
    }

    // Descends through arrays and objects to any depth, so a number or a file name is checked
    // however deeply it is nested. Text, booleans and null pass here, since only their key can
    // make them matter.
    void CheckValue(const Json& value) const {
        if (value.IsNumber() && std::abs(value.As<double>()) > MaxMagnitude) {
            value.Fail("too large a number");
        } else if (value.IsArray()) {
            for (const Json& item : value.Items()) {
                CheckValue(item);
            }
        } else if (value.IsObject()) {
            for (const auto& [key, member] : value.Members()) {
                CheckSetting(key, member);
            }
        }
    }

    void CheckSetting(std::string_view key, const Json& value) const {
        // Each of these could bring in a class or a description that nobody has checked.
        if (key == "class" || key == "extends" || (key == "material" && value.IsText())) {
            value.Fail("not allowed in a bundle; spell it out in place");
        }
        const bool namesFile = Holds(FileSettings, key) && !value.IsNull();
        // A mesh without an extension is one of the engine's own shapes.
        if (namesFile && (key != "mesh" || value.AsText().find('.') != std::string::npos)) {
            _rules.CheckReference(value.AsText());
        }
        CheckValue(value);
    }

    const SceneRules& _rules;
    std::map<std::string_view, int> _counts;
    int _objects = 0;
};

} // namespace

void SceneRules::Check(const Json& scene) const {
    scene.AllowOnly({"children"});
    Inspector(*this).CheckChildren(scene, 0, Vec3(1.0f));
}

void SceneRules::CheckReference(std::string_view path) const {
    // A plain prefix test, so the folders need their closing slash: "models/" does not admit
    // "models2/a". Two dots are refused anywhere, because "models/../a" has the right prefix but
    // leads out of the folder.
    const auto holdsIt = [path](std::string_view folder) { return path.starts_with(folder); };
    if (std::ranges::none_of(folders, holdsIt) || path.find("..") != path.npos) {
        throw Error("{}: a bundle cannot refer to this file", path);
    }
}

} // namespace engine
