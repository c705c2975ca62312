#pragma once

#include "engine/scene/SceneObject.h"
#include "engine/scene/content/Asset.h"

namespace engine {

/// An object to make copies of. It belongs to no scene and its components get no hooks, but their
/// settings can be read. A setting of type `TemplatePtr` names a file or describes it in place.
class Template : public Asset {
public:
    static std::shared_ptr<Template> Load(const std::string& path);
    static std::shared_ptr<Template> FromInline(const Json& description);

    explicit Template(std::unique_ptr<SceneObject> root) : _root(std::move(root)) {}

    const SceneObject& Root() const { return *_root; }

private:
    std::unique_ptr<SceneObject> _root;
};

using TemplatePtr = std::shared_ptr<Template>;

// These copy a template or a live object: its children, and its components with their settings.
// References within it are pointed at the copies. The copy goes under `parent` or to the top of the
// active scene, and its `OnCreated` and `OnActivated` hooks run, with the pose already set, before
// the call returns.

/// With the original's local pose.
SceneObject& Instantiate(const SceneObject& original, SceneObject* parent = nullptr);
/// At a place in the world.
SceneObject& Instantiate(const SceneObject& original, Vec3 position, Quat rotation,
                         SceneObject* parent = nullptr);

inline SceneObject& Instantiate(const Template& original, SceneObject* parent = nullptr) {
    return Instantiate(original.Root(), parent);
}
inline SceneObject& Instantiate(const Template& original, Vec3 position, Quat rotation,
                                SceneObject* parent = nullptr) {
    return Instantiate(original.Root(), position, rotation, parent);
}

} // namespace engine
