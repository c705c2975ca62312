#pragma once

namespace engine {

class Collider;
class SceneObject;

/// For a component that wants to know when a collider of its own object starts or stops
/// overlapping another, where one of the two or both are triggers. No body is needed on either
/// side. Each pair of colliders reports by itself; one that is switched off or destroyed reports
/// no end. Disabled components are told as well.
class OverlapListener {
public:
    virtual ~OverlapListener() = default;

    virtual void OnOverlapBegin(Collider& /*other*/) {}
    virtual void OnOverlapEnd(Collider& /*other*/) {}
};

/// For a component beside a body, or beside a collider without one, that wants to know when that
/// bumps into something. `other` is likewise the object of a body or of a collider.
class ContactListener {
public:
    virtual ~ContactListener() = default;

    virtual void OnContact(SceneObject& other) = 0;
};

} // namespace engine
