/*
 * Loads models and meshes by path and describes a model as a template. `Mesh::Load` tries the
 * plain shapes, then takes the model from `Assets` and returns either one node's mesh or the
 * flattened whole. `ImportModel` writes mesh paths of the form that `Mesh::Load` reads back, which
 * works because node names are unique within a model.
 */
#include "engine/core/Error.h"
#include "engine/render/assets/Model.h"
#include "engine/render/assets/Shapes.h"
#include "engine/scene/content/Assets.h"
#include "engine/scene/content/Content.h"

namespace engine {
namespace {

Json ToJson(Vec3 vector) {
    return Json::Array({vector.x, vector.y, vector.z});
}

Json DescribeNodes(const std::vector<ModelNode>& nodes, const std::string& path) {
    Json objects = Json::Object();
    for (const ModelNode& node : nodes) {
        Json object = Json::Object({{"position", ToJson(node.position)},
                                    {"rotation", ToJson(ToEuler(node.rotation))},
                                    {"scale", ToJson(node.scale)}});
        if (node.mesh) object.Set("MeshRenderer", Json::Object({{"mesh", path + "#" + node.name}}));
        if (!node.children.empty()) object.Set("children", DescribeNodes(node.children, path));
        objects.Set(node.name, std::move(object));
    }
    return objects;
}

} // namespace

std::shared_ptr<Model> Model::Load(const std::string& path) {
    const auto beside = [&](const std::string& uri) {
        // For "models/Barn.glb", the picture "../textures/wood.png" becomes "textures/wood.png".
        const std::filesystem::path file = std::filesystem::path(path).parent_path() / uri;
        return Assets::Load<Texture>(file.lexically_normal().generic_string());
    };
    return std::make_shared<Model>(Parse(Content::Read(path), path, beside));
}

std::shared_ptr<Mesh> Mesh::Load(const std::string& path) {
    if (auto shape = Shapes::Find(path)) return std::make_shared<Mesh>(std::vector{*shape});

    // The first # splits the path, so a node's name may hold another but the file's path may not.
    const std::size_t mark = path.find('#');
    const auto model = Assets::Load<Model>(path.substr(0, mark));
    if (mark == std::string::npos) return model->Flattened();

    const ModelNode* const node = model->Find(path.substr(mark + 1));
    if (!node || !node->mesh) throw Error("{}: the model has no mesh of that name", path);
    return node->mesh;
}

Json ImportModel(const std::string& path) {
    const Json tops = DescribeNodes(Assets::Load<Model>(path)->roots, path);
    // A lone top node is the object itself, so that templates need not spell out its name.
    if (tops.Members().size() == 1) return tops.Members().front().second;
    // When the scene has no nodes, `tops` has no members and `children` is empty.
    return Json::Object({{"children", tops}});
}

} // namespace engine
