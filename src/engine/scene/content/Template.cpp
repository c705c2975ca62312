/*
 * Copies a tree of objects in two passes and hands the copy to the scene. CopyStructure makes
 * every object and a fresh component for each original one, and records which copy belongs to
 * which; only then are settings copied, since a reference may lead to any object of the tree.
 * Loading a template expands and builds it once, and each Instantiate after that copies the
 * result.
 */
#include "engine/scene/content/Template.h"

#include "engine/scene/Lifecycle.h"
#include "engine/scene/Scenes.h"
#include "engine/scene/content/Blueprint.h"
#include "engine/scene/content/Content.h"
#include "engine/scene/content/ObjectBuilder.h"
#include "engine/scene/reflection/TypeInfo.h"

#include <unordered_map>

namespace engine {
namespace {

class Copier {
public:
    std::unique_ptr<SceneObject> Copy(const SceneObject& original) {
        auto copy = std::make_unique<SceneObject>(original.Name());
        CopyStructure(original, *copy);

        const CopyMap copyOf = [this](Reflected* target) {
            // A target outside the copied tree is not in the map, nor is null, so such references
            // stay as they are.
            const auto copied = _copies.find(target);
            return copied == _copies.end() ? target : copied->second;
        };
        for (Reflected* component : _components) {
            component->Type().CopySettings(component, copyOf(component), copyOf);
        }
        return copy;
    }

private:
    void CopyStructure(const SceneObject& original, SceneObject& copy) {
        _copies[&original] = &copy;
        copy.SetTag(original.Tag());
        copy.SetLayer(original.Layer());
        copy.SetActive(original.IsActiveSelf());
        copy.SetLocalPosition(original.LocalPosition());
        copy.SetLocalRotation(original.LocalRotation());
        copy.SetLocalScale(original.LocalScale());

        for (int index = 0; index < original.ComponentCount(); ++index) {
            Component& component = original.ComponentAt(index);
            _copies[&component] = &copy.Add(MakeAnother(component));
            _components.push_back(&component);
        }
        for (int index = 0; index < original.ChildCount(); ++index) {
            const SceneObject& child = original.Child(index);
            CopyStructure(child, SceneObject::Create(child.Name(), &copy));
        }
    }

    static std::unique_ptr<Component> MakeAnother(const Component& component) {
        const auto create = component.Type().create;
        // A class that was never registered has an empty description and so no way to make
        // another.
        if (!create) throw std::logic_error(ClassName(typeid(component)) + " is not registered");
        return std::unique_ptr<Component>(static_cast<Component*>(create().release()));
    }

    std::unordered_map<const Reflected*, Reflected*> _copies;
    std::vector<Reflected*> _components;
};

SceneObject& Place(std::unique_ptr<SceneObject> copy, SceneObject* parent) {
    return Lifecycle::Attach(parent ? *parent : Scenes::Active().Stage(), std::move(copy));
}

} // namespace

TemplatePtr Template::Load(const std::string& path) {
    // The path is wrapped in an "extends" instead of being read here, so importers and the check
    // for cycles cover the outermost file too.
    const Json blueprint = ExpandBlueprint(Json::Object({{"extends", path}}));
    return std::make_shared<Template>(BuildObject(blueprint, std::filesystem::path(path).stem()));
}

TemplatePtr Template::FromInline(const Json& description) {
    // "Object" is only the first name; a "name" in the description replaces it.
    return std::make_shared<Template>(BuildObject(ExpandBlueprint(description), "Object"));
}

SceneObject& Instantiate(const SceneObject& original, SceneObject* parent) {
    return Place(Copier().Copy(original), parent);
}

SceneObject& Instantiate(const SceneObject& original, Vec3 position, Quat rotation,
                         SceneObject* parent) {
    std::unique_ptr<SceneObject> copy = Copier().Copy(original);
    copy->SetLocalPosition(parent ? parent->PointToLocal(position) : position);
    // Takes the parent's turn back out: under a parent turned by 90 degrees, a wanted 120 about
    // the same axis gives a local 30. The scale stays the original's.
    copy->SetLocalRotation(parent ? Inverse(parent->Rotation()) * rotation : rotation);
    return Place(std::move(copy), parent);
}

} // namespace engine
