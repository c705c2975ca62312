#pragma once

#include "engine/core/Geometry.h"
#include "engine/physics/Listeners.h"
#include "engine/scene/Component.h"

class btCollisionShape;

namespace engine {

class ColliderProxy;

/// A shape on its object's layer that follows the object's pose and scale. Below a `Rigidbody` it
/// is a part of that body. Without one it is immovable to bodies, so whatever is moved by hand and
/// should not stop them, such as a walker, is a trigger.
class Collider : public Component {
public:
    static void Describe(TypeBuilder<Collider>& type);

    Collider();
    ~Collider() override;

    /// A trigger stops nothing and reports to `OverlapListener`s.
    bool IsTrigger() const { return _isTrigger; }
    void SetTrigger(bool isTrigger) { Change(_isTrigger, isTrigger); }
    /// In the object's own space.
    Vec3 Center() const { return _center; }
    void SetCenter(Vec3 center) { Change(_center, center); }

    /// The box around it in the object's own space, and in the world. Both are always up to date.
    virtual Bounds LocalBounds() const = 0;
    virtual Bounds WorldBounds() const { return LocalBounds().Transformed(Object().Matrix()); }

protected:
    using Shape = std::shared_ptr<btCollisionShape>;

    /// The shape around `Center`, at a scale that is positive.
    virtual Shape MakeShape(Vec3 scale) const = 0;
    /// Terrain and its trees: they ignore their object's pose and set off no trigger.
    virtual bool IsLandscape() const { return false; }

    /// Has the shape made anew before its next use.
    void Invalidate();
    template <class T>
    void Change(T& setting, const T& value) {
        if (std::exchange(setting, value) != value) Invalidate();
    }

private:
    friend class ColliderProxy;
    friend class Rigidbody;

    void OnActivated() override;
    void OnDeactivated() override;
    void OnParentChanged() override { Invalidate(); }

    bool _isTrigger = false;
    Vec3 _center{};
    std::unique_ptr<ColliderProxy> _proxy;
};

class BoxCollider : public Collider {
public:
    static void Describe(TypeBuilder<BoxCollider>& type);

    Vec3 Size() const { return _size; }
    void SetSize(Vec3 size) { Change(_size, size); }
    /// The point of the box nearest to `point`, which is `point` itself when that lies inside.
    Vec3 ClosestPoint(Vec3 point) const;

    Bounds LocalBounds() const override { return Bounds::Around(Center(), glm::abs(_size)); }

private:
    Shape MakeShape(Vec3 scale) const override;

    Vec3 _size{1.0f};
};

/// It grows with the largest of its object's scales.
class SphereCollider : public Collider {
public:
    static void Describe(TypeBuilder<SphereCollider>& type);

    float Radius() const { return _radius; }
    void SetRadius(float radius) { Change(_radius, radius); }

    Bounds LocalBounds() const override { return Bounds::Around(Center(), Vec3(2.0f * _radius)); }
    Bounds WorldBounds() const override;

private:
    Shape MakeShape(Vec3 scale) const override;
    float ScaledRadius(Vec3 scale) const;

    float _radius = 0.5f;
};

/// A round shape that stands along its object's y axis: what capsules and cylinders share. Its
/// radius grows with the larger of its object's two sideways scales.
class UprightCollider : public Collider {
public:
    static void Describe(TypeBuilder<UprightCollider>& type);

    void SetRadius(float radius) { Change(_radius, radius); }
    void SetHeight(float height) { Change(_height, height); }

protected:
    explicit UprightCollider(float height) : _height(height) {}

    float ScaledRadius(Vec3 scale) const;

    float _radius = 0.5f;
    float _height;
};

/// The height includes both caps.
class CapsuleCollider : public UprightCollider {
public:
    CapsuleCollider() : UprightCollider(2.0f) {}

    Bounds LocalBounds() const override;

private:
    Shape MakeShape(Vec3 scale) const override;
};

/// A body of this shape can turn on the spot whatever it touches.
class CylinderCollider : public UprightCollider {
public:
    CylinderCollider() : UprightCollider(1.0f) {}

    Bounds LocalBounds() const override;

private:
    Shape MakeShape(Vec3 scale) const override;
};

/// A surface of triangles, for things that bodies run into rather than for bodies themselves. Rays
/// hit a triangle from the side on which its corners run clockwise. Given no triangles, it
/// takes those of the model that its object shows.
class MeshCollider : public Collider {
public:
    static void Describe(TypeBuilder<MeshCollider>& type);

    /// Three indices into `vertices` make a triangle; throws an `Error` when they do not.
    void SetMesh(std::vector<Vec3> vertices, std::vector<int> triangles);

    Bounds LocalBounds() const override;

private:
    void OnSettingsRead(const Json& settings) override;
    void OnCreated() override;
    Shape MakeShape(Vec3 scale) const override;

    std::vector<Vec3> _vertices;
    std::vector<int> _triangles;
};

} // namespace engine
