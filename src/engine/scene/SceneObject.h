#pragma once

#include "engine/core/Math.h"
#include "engine/scene/ComponentSearch.h"
#include "engine/scene/reflection/Reflected.h"

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

class Scene;

/// Which of an object's poses stays as it is when the object gets another parent.
enum class Keep { WorldPose, LocalPose };

/// Sets the local poses of some objects only once one of them, or an object below them, is asked
/// for its pose: an animator need not move the limbs that nobody looks at or aims from.
class PoseSource {
public:
    /// Sets the poses owed, if any are, as they would have been set when the debt was made.
    virtual void MakePose() = 0;

protected:
    ~PoseSource() = default;
};

/// A node of a scene: a name, a pose relative to its parent, ordered components and ordered
/// children. Remember one only through a `Ref`.
class SceneObject final : public Reflected, public ComponentFinder<SceneObject> {
public:
    /// Makes an empty object under `parent`, or at the top of the active scene.
    static SceneObject& Create(std::string name, SceneObject* parent = nullptr);

    explicit SceneObject(std::string name);
    ~SceneObject() override;

    const std::string& Name() const { return _name; }
    void SetName(std::string name) { _name = std::move(name); }
    /// The names from the top down, such as "Tank/Turret/Gun".
    std::string Path() const;
    const std::string& Tag() const { return _tag; }
    void SetTag(std::string tag) { _tag = std::move(tag); }
    /// 0..31.
    int Layer() const { return _layer; }
    void SetLayer(int layer) { _layer = layer; }

    // Activation

    /// The object's own flag, whatever its ancestors' are.
    bool IsActiveSelf() const { return _isActiveSelf; }
    bool IsActiveInHierarchy() const { return _isActiveInHierarchy; }
    /// Runs the hooks of all that this wakes or puts to sleep before it returns.
    void SetActive(bool isActive);
    /// `Destroy` was called on it or on an ancestor; it goes at the end of the frame.
    bool IsBeingDestroyed() const;

    // Components

    /// On an active object the component's `OnCreated` and `OnActivated` run before this returns.
    template <class T>
    T& Add() {
        return static_cast<T&>(Add(std::make_unique<T>()));
    }
    Component& Add(std::unique_ptr<Component> component);
    template <class T>
    T& FindOrAdd() {
        T* const found = Find<T>();
        return found ? *found : Add<T>();
    }
    int ComponentCount() const { return static_cast<int>(_components.size()); }
    /// Changes whenever a component is added on the object or below it, or an object is added
    /// below it, taken away or moved among its siblings; for those who keep what they found in
    /// the subtree. A component taken away changes only the `ComponentCount` of its object. No
    /// version is given out twice, so another object at the same address never shows an old one.
    std::uint64_t StructureVersion() const { return _structureVersion; }
    Component& ComponentAt(int index) const {
        return *_components[static_cast<std::size_t>(index)];
    }

    // Hierarchy

    /// None at the top of a scene.
    SceneObject* Parent() const { return _parent && !_parent->_scene ? _parent : nullptr; }
    /// The topmost ancestor, or the object itself.
    SceneObject& Root();
    /// None for a template.
    Scene* GetScene() const;
    /// Makes it the last child of `parent`, or with none a top object of its scene.
    void SetParent(SceneObject* parent, Keep keep = Keep::WorldPose);
    /// True also for the object itself.
    bool IsBelow(const SceneObject& ancestor) const;
    int ChildCount() const { return static_cast<int>(_children.size()); }
    SceneObject& Child(int index) const { return *_children[static_cast<std::size_t>(index)]; }
    /// A copy of the list, so the hierarchy may change while it is walked.
    std::vector<SceneObject*> Children() const;
    /// The object and all below it, depth first.
    std::vector<SceneObject*> Subtree();
    /// By name, or by a path of names such as "Turret/Gun".
    SceneObject* FindChild(std::string_view path) const;
    int SiblingIndex() const;
    /// An index past the end makes it the last.
    void SetSiblingIndex(int index);

    // Pose relative to the parent

    Vec3 LocalPosition() const { return LocalPose()._localPosition; }
    Quat LocalRotation() const { return LocalPose()._localRotation; }
    Vec3 LocalScale() const { return LocalPose()._localScale; }
    Vec3 LocalEuler() const { return ToEuler(LocalRotation()); }
    void SetLocalPosition(Vec3 position);
    void SetLocalRotation(Quat rotation);
    void SetLocalScale(Vec3 scale);
    void SetLocalEuler(Vec3 degrees) { SetLocalRotation(FromEuler(degrees)); }
    /// Turns about its own axes by Euler angles.
    void Rotate(Vec3 degrees) { SetLocalRotation(LocalRotation() * FromEuler(degrees)); }

    // Pose in the world

    Vec3 Position() const { return Vec3(Matrix()[3]); }
    Quat Rotation() const { return WorldPose().rotation; }
    /// The product of the scales from the top down.
    Vec3 Scale() const { return WorldPose().scale; }
    Vec3 Euler() const { return ToEuler(Rotation()); }
    Vec3 Forward() const { return Rotation() * Axis::Forward; }
    Vec3 Right() const { return Rotation() * Axis::Right; }
    Vec3 Up() const { return Rotation() * Axis::Up; }
    const Mat4& Matrix() const { return WorldPose().matrix; }
    /// Changes whenever the world pose may have; for those who keep a copy of it.
    std::uint32_t PoseVersion() const { return WorldPose().version; }

    void SetPosition(Vec3 position);
    void SetRotation(Quat rotation);
    void SetPose(Vec3 position, Quat rotation);
    void SetEuler(Vec3 degrees) { SetRotation(FromEuler(degrees)); }
    /// These two keep the rotation when there is no direction to look in.
    void LookAlong(Vec3 direction, Vec3 up = Axis::Up);
    void LookAt(Vec3 point, Vec3 up = Axis::Up) { LookAlong(point - Position(), up); }

    /// Points follow position, rotation and scale; directions only the rotation.
    Vec3 PointToWorld(Vec3 local) const { return TransformPoint(Matrix(), local); }
    Vec3 PointToLocal(Vec3 world) const;
    Vec3 DirectionToWorld(Vec3 local) const { return Rotation() * local; }
    Vec3 DirectionToLocal(Vec3 world) const { return Inverse(Rotation()) * world; }

    /// Leaves the local pose to `source` until it is asked for, here or below; until then the
    /// pose is as it was. One source at a time: the debt of another is settled first.
    void OwePose(PoseSource& source);
    /// Takes back the debt, if `source` holds it, and leaves the pose as it stands.
    void ForgivePose(const PoseSource& source);

private:
    friend class ComponentFinder<SceneObject>;
    friend class Lifecycle;
    friend class Scene;

    struct Pose {
        Mat4 matrix{1.0f};
        Quat rotation = NoRotation;
        Vec3 scale{1.0f};
        std::uint32_t version = 0;
    };

    const SceneObject& SearchStart() const { return *this; }
    const Pose& WorldPose() const {
        if (_isPoseStale || _isPoseDoubtful) RefreshPose();
        return _pose;
    }
    const SceneObject& LocalPose() const {
        if (_poseSource) std::exchange(_poseSource, nullptr)->MakePose();
        return *this;
    }
    void RefreshPose() const;
    void MarkPoseStale();
    void MarkPoseDoubtful();

    void MarkStructureChanged();
    void Adopt(std::unique_ptr<SceneObject> child);
    std::unique_ptr<SceneObject> Detach();
    void InheritState();

    std::string _name;
    std::string _tag;
    int _layer = 0;
    bool _isActiveSelf = true;
    bool _isActiveInHierarchy = true;
    /// Part of a running scene, rather than of a template or a scene still held back.
    bool _isLive = false;
    bool _isDoomed = false;
    bool _isDying = false;

    /// Set only on the hidden object that is the parent of a scene's top objects.
    Scene* _scene = nullptr;
    SceneObject* _parent = nullptr;
    std::vector<std::unique_ptr<SceneObject>> _children;
    std::vector<std::unique_ptr<Component>> _components;

    Vec3 _localPosition{0.0f};
    Quat _localRotation = NoRotation;
    Vec3 _localScale{1.0f};
    mutable Pose _pose;
    mutable bool _isPoseStale = true;
    /// This object or one above may owe its pose to a source; all below are doubtful or stale.
    mutable bool _isPoseDoubtful = false;
    mutable PoseSource* _poseSource = nullptr;
    std::uint64_t _structureVersion = 0;
};

/// Destroys the object and all below it at the end of the frame, `delay` seconds from now. Until
/// then searches find it and `Ref`s read it. Asking twice does no harm.
void Destroy(SceneObject& object, float delay = 0.0f);
/// Runs the hooks, takes it out of the scene and makes its `Ref`s none before returning.
void DestroyNow(SceneObject& object);

} // namespace engine
