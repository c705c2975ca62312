/*
 * Holds the object tree, in which each parent owns its children, and the state that flows down it.
 * Local pose values are stored, while the world pose is cached and worked out anew when asked for
 * after a change. Setters mark the whole subtree stale instead of computing anything. Moving an
 * object goes through Detach() and Adopt(), which keep the parent link, the inherited activity and
 * the structure versions in step before `Lifecycle` is told.
 */
#include "engine/scene/SceneObject.h"

#include "engine/scene/Lifecycle.h"
#include "engine/scene/Scenes.h"

#include <atomic>

namespace engine {
namespace {

/// The last structure version given out, in any world.
std::atomic<std::uint64_t> lastStructureVersion = 0;

/// Division that undoes a scale; a flattened axis cannot be undone and gives 0.
Vec3 Unscale(Vec3 value, Vec3 scale) {
    const auto divide = [](float a, float b) { return b == 0.0f ? 0.0f : a / b; };
    return {divide(value.x, scale.x), divide(value.y, scale.y), divide(value.z, scale.z)};
}

} // namespace

SceneObject& SceneObject::Create(std::string name, SceneObject* parent) {
    return Lifecycle::Attach(parent ? *parent : Scenes::Active().Stage(),
                             std::make_unique<SceneObject>(std::move(name)));
}

SceneObject::SceneObject(std::string name) : _name(std::move(name)) {}

SceneObject::~SceneObject() = default;

std::string SceneObject::Path() const {
    // An object `Lock` in a parent `Door` that has no Parent() gives "Door/Lock".
    return Parent() ? Parent()->Path() + "/" + _name : _name;
}

void SceneObject::SetActive(bool isActive) {
    if (_isActiveSelf == isActive) return;
    const bool wasActiveInHierarchy = _isActiveInHierarchy;
    _isActiveSelf = isActive;
    InheritState();
    // Switching an object on below an inactive parent changes its own flag but not its effective
    // state, so nothing is refreshed.
    if (_isActiveInHierarchy != wasActiveInHierarchy) Lifecycle::Refresh(*this);
}

bool SceneObject::IsBeingDestroyed() const {
    return _isDoomed || _isDying || (_parent && _parent->IsBeingDestroyed());
}

Component& SceneObject::Add(std::unique_ptr<Component> component) {
    MarkStructureChanged();
    return Lifecycle::Attach(*this, std::move(component));
}

SceneObject& SceneObject::Root() {
    return Parent() ? Parent()->Root() : *this;
}

Scene* SceneObject::GetScene() const {
    // Only the object at the top of the tree is asked for its `_scene`; those below reach it
    // through their parents.
    return _parent ? _parent->GetScene() : _scene;
}

void SceneObject::SetParent(SceneObject* parent, Keep keep) {
    Scene* const scene = GetScene();
    if (!parent && scene) parent = &scene->Stage();
    // Without a parent of its own, an object cannot be moved. IsBelow() also holds for the object
    // itself, so this refuses both a move into itself and one into its own subtree, which would
    // close a circle.
    if (!parent || !_parent || parent == _parent || _isDying || parent->IsBelow(*this)) return;

    // Read before the move, because afterwards these are worked out from the new parent.
    const Vec3 position = Position();
    const Quat rotation = Rotation();
    const Vec3 scale = Scale();
    const bool wasActiveInHierarchy = _isActiveInHierarchy;
    SceneObject& oldParent = *_parent;
    parent->Adopt(Detach());
    if (keep == Keep::WorldPose) {
        SetPose(position, rotation);
        // A world scale of 6 under a parent scaled by 3 becomes a local 2. Below an axis scaled to
        // 0 the local scale becomes 0.
        SetLocalScale(Unscale(scale, parent->Scale()));
    }

    if (_isActiveInHierarchy != wasActiveInHierarchy) Lifecycle::Refresh(*this);
    Lifecycle::AnnounceNewParent(*this);
    Lifecycle::AnnounceNewChildren(oldParent);
    Lifecycle::AnnounceNewChildren(*parent);
}

bool SceneObject::IsBelow(const SceneObject& ancestor) const {
    return this == &ancestor || (_parent && _parent->IsBelow(ancestor));
}

std::vector<SceneObject*> SceneObject::Children() const {
    std::vector<SceneObject*> children;
    for (const auto& child : _children) {
        children.push_back(child.get());
    }
    return children;
}

std::vector<SceneObject*> SceneObject::Subtree() {
    std::vector<SceneObject*> subtree;
    for (std::vector<SceneObject*> open{this}; !open.empty();) {
        SceneObject* const object = subtree.emplace_back(open.back());
        open.pop_back();
        // Pushed from last to first, so that they are popped in sibling order. A with children B
        // and C, where B has D, gives A, B, D, C.
        for (int index = object->ChildCount() - 1; index >= 0; --index) {
            open.push_back(&object->Child(index));
        }
    }
    return subtree;
}

SceneObject* SceneObject::FindChild(std::string_view path) const {
    const std::size_t slash = path.find('/');
    for (const auto& child : _children) {
        if (child->_name != path.substr(0, slash)) continue;
        // The first child of that name decides. If the rest of the path is not below it, later
        // siblings of the same name are not tried.
        return slash == path.npos ? child.get() : child->FindChild(path.substr(slash + 1));
    }
    return nullptr;
}

int SceneObject::SiblingIndex() const {
    if (!_parent) return 0;
    const auto& siblings = _parent->_children;
    const auto self = std::ranges::find(siblings, this, &std::unique_ptr<SceneObject>::get);
    return static_cast<int>(self - siblings.begin());
}

void SceneObject::SetSiblingIndex(int index) {
    if (!_parent) return;
    auto& siblings = _parent->_children;
    const auto from = siblings.begin() + SiblingIndex();
    // Past either end means the end itself: 9 among four siblings becomes 3.
    const auto to = siblings.begin() + std::clamp(index, 0, _parent->ChildCount() - 1);
    if (from == to) return;
    if (from < to) {
        // Those in between move up by one. In A B C D, moving A to 2 gives B C A D; below, moving
        // D to 1 gives A D B C.
        std::rotate(from, from + 1, to + 1);
    } else {
        std::rotate(to, from, from + 1);
    }
    _parent->MarkStructureChanged();
    Lifecycle::AnnounceNewChildren(*_parent);
}

void SceneObject::SetLocalPosition(Vec3 position) {
    LocalPose();
    // An unchanged value leaves the cached world poses of the whole subtree valid.
    if (position == _localPosition) return;
    _localPosition = position;
    MarkPoseStale();
}

void SceneObject::SetLocalRotation(Quat rotation) {
    LocalPose();
    if (rotation == _localRotation) return;
    _localRotation = glm::normalize(rotation);
    MarkPoseStale();
}

void SceneObject::SetLocalScale(Vec3 scale) {
    LocalPose();
    if (scale == _localScale) return;
    _localScale = scale;
    MarkPoseStale();
}

void SceneObject::SetPosition(Vec3 position) {
    SetLocalPosition(Parent() ? _parent->PointToLocal(position) : position);
}

void SceneObject::SetRotation(Quat rotation) {
    SetLocalRotation(Parent() ? Inverse(_parent->Rotation()) * rotation : rotation);
}

void SceneObject::SetPose(Vec3 position, Quat rotation) {
    SetPosition(position);
    SetRotation(rotation);
}

void SceneObject::LookAlong(Vec3 direction, Vec3 up) {
    // A zero vector has no direction, so the rotation stays as it is.
    if (!IsZero(direction)) SetRotation(LookRotation(direction, up));
}

Vec3 SceneObject::PointToLocal(Vec3 world) const {
    const Vec3 inParent = Parent() ? _parent->PointToLocal(world) : world;
    LocalPose();
    // Undoes position, then rotation, then scale, from the outermost parent inwards. Unrotated at
    // x = 10 with scale 2, a point at x = 14 becomes (14 - 10) / 2 = 2.
    return Unscale(Inverse(_localRotation) * (inParent - _localPosition), _localScale);
}

void SceneObject::OwePose(PoseSource& source) {
    // Called while the former source is still recorded, since the next line replaces it.
    if (_poseSource != &source) LocalPose();
    _poseSource = &source;
    MarkPoseDoubtful();
}

void SceneObject::ForgivePose(const PoseSource& source) {
    // A source that has since been replaced must not clear the debt of its successor.
    if (_poseSource == &source) _poseSource = nullptr;
}

void SceneObject::RefreshPose() const {
    LocalPose();
    if (_isPoseDoubtful) {
        // What those above owe may move this object, or may leave its pose as it was.
        _isPoseDoubtful = false;
        if (Parent()) _parent->WorldPose();
        // Nothing above has moved this object, so the cached pose stands and its version does not
        // rise.
        if (!_isPoseStale) return;
    }
    _pose = {Compose(_localPosition, _localRotation, _localScale), _localRotation, _localScale,
             _pose.version + 1};
    if (Parent()) {
        const Pose& above = _parent->WorldPose();
        // The parent's matrix stands on the left, so the object's own transform applies first.
        _pose.matrix = above.matrix * _pose.matrix;
        _pose.rotation = above.rotation * _pose.rotation;
        _pose.scale *= above.scale;
    }
    _isPoseStale = false;
}

void SceneObject::MarkPoseStale() {
    // All below a stale object are stale already.
    if (_isPoseStale) return;
    _isPoseStale = true;
    for (const auto& child : _children) {
        child->MarkPoseStale();
    }
}

void SceneObject::MarkPoseDoubtful() {
    // All below a doubtful or stale object are doubtful or stale already.
    if (_isPoseStale || _isPoseDoubtful) return;
    _isPoseDoubtful = true;
    for (const auto& child : _children) {
        child->MarkPoseDoubtful();
    }
}

void SceneObject::MarkStructureChanged() {
    // The counter is shared by all objects, so a number is not given out twice. Since it is
    // written to every ancestor, comparing one object's version is enough to notice a change
    // anywhere below it.
    const std::uint64_t version = ++lastStructureVersion;
    for (SceneObject* object = this; object; object = object->_parent) {
        object->_structureVersion = version;
    }
}

void SceneObject::Adopt(std::unique_ptr<SceneObject> child) {
    MarkStructureChanged();
    // Has to be set before InheritState(), which reads the activity and liveness of the parent.
    child->_parent = this;
    child->MarkPoseStale();
    child->InheritState();
    _children.push_back(std::move(child));
}

std::unique_ptr<SceneObject> SceneObject::Detach() {
    const auto place = _parent->_children.begin() + SiblingIndex();
    // Ownership is taken out first; erasing the entry while it still owned the object would
    // destroy it.
    std::unique_ptr<SceneObject> self = std::move(*place);
    _parent->_children.erase(place);
    _parent->MarkStructureChanged();
    _parent = nullptr;
    return self;
}

void SceneObject::InheritState() {
    _isActiveInHierarchy = _isActiveSelf && (!_parent || _parent->_isActiveInHierarchy);
    // An object without a parent keeps its own value, which those below then take over.
    if (_parent) _isLive = _parent->_isLive;
    for (const auto& child : _children) {
        child->InheritState();
    }
}

} // namespace engine
