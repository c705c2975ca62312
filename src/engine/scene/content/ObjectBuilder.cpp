/*
 * Turns an expanded blueprint into a tree of objects in two passes. Populate makes each object and
 * component, sets the objects' own values, and notes each component with its settings; Build then
 * reads those settings in the same order. Meanwhile ReadSettings has the builder as its resolver,
 * and Resolve looks for a named target starting from the object in _reader. The notes point into
 * the blueprint, which must therefore stay alive and unchanged until Build returns.
 */
#include "engine/scene/content/ObjectBuilder.h"

#include "engine/core/Text.h"
#include "engine/scene/World.h"
#include "engine/scene/content/Blueprint.h"
#include "engine/scene/reflection/TypeRegistry.h"

#include <fmt/core.h>

#include <deque>

namespace engine {
namespace {

/// A key without the "#..." that tells it from its namesakes.
std::string_view WithoutLabel(std::string_view key) {
    return key.substr(0, key.find('#'));
}

/// Makes all objects and components first and reads the settings afterwards, so that a setting can
/// refer to any of them.
class ObjectBuilder : ReferenceResolver {
public:
    void Build(SceneObject& root, const Json& blueprint) {
        _root = &root;
        Populate(root, blueprint);
        for (const auto& [component, settings] : _pending) {
            // Paths are resolved from here, so this must be set before the settings are read.
            _reader = &component->Object();
            ReadSettings(*component, *settings, this);
            World::Current().LoadingProgressed.Raise();
        }
    }

private:
    void Populate(SceneObject& object, const Json& blueprint) {
        for (const auto& [key, value] : blueprint.Members()) {
            if (IsComponentKey(key)) {
                const auto& types = World::Get<TypeRegistry>();
                Component& component =
                    object.Add(types.Create<Component>(WithoutLabel(key), value));
                // The full key is kept, label and all, since a path must tell "Light" from
                // "Light#2".
                _keys[&component] = key;
                _pending.emplace_back(&component, &value);
            } else if (key != "children") {
                SetOwnValue(object, key, value);
            }
        }

        // Children come after the loop so that they start with this object's final layer, wherever
        // "layer" stands among its keys. A "layer" of their own then replaces it.
        const Json* const children = blueprint.Find("children");
        if (!children) return;
        for (const auto& [key, description] : children->Members()) {
            SceneObject& child = SceneObject::Create(std::string(WithoutLabel(key)), &object);
            child.SetLayer(object.Layer());
            _keys[&child] = key;
            Populate(child, description);
        }
    }

    static void SetOwnValue(SceneObject& object, std::string_view key, const Json& value) {
        if (key == "position") return object.SetLocalPosition(value.As<Vec3>());
        if (key == "rotation") return object.SetLocalRotation(value.As<Quat>());
        if (key == "scale") return object.SetLocalScale(value.As<Vec3>());
        if (key == "active") return object.SetActive(value.As<bool>());
        if (key == "tag") return object.SetTag(value.AsText());
        if (key == "name") return object.SetName(value.AsText());
        if (key != "layer") value.Fail("unknown key; a component's class starts with a capital");
        if (value.As<int>() < 0 || value.As<int>() > 31) value.Fail("expected 0 to 31");
        object.SetLayer(value.As<int>());
    }

    // For "Hull/Turret:Light#2" the object is "Hull/Turret" and the component "Light#2". Without a
    // colon the object itself is taken if its type fits, else its first component that fits. With
    // nothing before the colon, as in ":Light", the reader's own object is searched.
    Reflected& Resolve(const Json& path, const ValueType& type) const override {
        const std::string_view text = path.AsText();
        const std::size_t colon = text.find(':');
        SceneObject* const object = FindObject(text.substr(0, colon));
        if (!object) path.Fail(fmt::format("there is no object \"{}\"", text.substr(0, colon)));
        if (type.accepts(*object)) return *object;

        for (Component* component : object->FindAll<Component>()) {
            const bool isNamed =
                colon == text.npos || _keys.at(component) == text.substr(colon + 1);
            if (isNamed && type.accepts(*component)) return *component;
        }
        path.Fail(fmt::format("\"{}\" names no {}", text, type.Name()));
    }

    /// The path is tried from the reader's own object, then from all below it, and then in the same
    /// way from each ancestor. So a template's paths hold wherever it is nested.
    SceneObject* FindObject(std::string_view path) const {
        if (path.empty()) return _reader;
        const std::vector<std::string> steps = Text::Split(path, '/');
        // A path such as "./Barrel" or "../Wheel" is fixed to the reader and is not searched for
        // elsewhere.
        if (steps.front().starts_with('.')) return Follow(_reader, steps);

        for (SceneObject* scope = _reader; scope; scope = Above(*scope)) {
            // Breadth first, so a match near the scope wins over a deeper one. For a reader Turret
            // under Hull, "Barrel" is sought below Turret before the rest of Hull.
            for (std::deque<SceneObject*> open{scope}; !open.empty(); open.pop_front()) {
                if (SceneObject* const found = Follow(open.front(), steps)) return found;
                std::ranges::copy(open.front()->Children(), std::back_inserter(open));
            }
        }
        return nullptr;
    }

    SceneObject* Follow(SceneObject* object, const std::vector<std::string>& steps) const {
        for (const std::string& step : steps) {
            // A step that finds nothing, or a ".." above the top, leaves null and ends the walk.
            if (!object) break;
            if (step != ".") object = step == ".." ? object->Parent() : FindChild(*object, step);
        }
        return object;
    }

    SceneObject* FindChild(const SceneObject& parent, std::string_view key) const {
        for (int index = 0; index < parent.ChildCount(); ++index) {
            // Compares the blueprint's key, not the name: children "Wheel#1" and "Wheel#2" both
            // start out named "Wheel".
            if (_keys.at(&parent.Child(index)) == key) return &parent.Child(index);
        }
        return nullptr;
    }

    /// Unlike `Parent`, this goes on to a scene's stage.
    SceneObject* Above(const SceneObject& object) const {
        if (&object == _root) return nullptr;
        return object.Parent() ? object.Parent() : _root;
    }

    SceneObject* _root = nullptr;
    /// The object whose component is reading its settings.
    SceneObject* _reader = nullptr;
    std::unordered_map<const Reflected*, std::string_view> _keys;
    std::vector<std::pair<Component*, const Json*>> _pending;
};

} // namespace

std::unique_ptr<SceneObject> BuildObject(const Json& blueprint, std::string name) {
    auto object = std::make_unique<SceneObject>(std::move(name));
    ObjectBuilder().Build(*object, blueprint);
    return object;
}

void BuildScene(const Json& blueprint, SceneObject& stage) {
    // A stage takes no components or values of its own from a blueprint.
    blueprint.AllowOnly({"children"});
    ObjectBuilder().Build(stage, blueprint);
}

} // namespace engine
