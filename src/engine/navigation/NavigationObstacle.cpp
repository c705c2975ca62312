/*
 * Keeps an obstacle on the list that Navigation holds while it is active, and tells Navigation
 * through FollowObject when its hole has to be cut anew.
 */
#include "engine/navigation/NavigationObstacle.h"

#include "engine/navigation/Navigation.h"
#include "engine/scene/World.h"
#include "engine/scene/reflection/TypeBuilder.h"

namespace engine {
namespace {

constexpr float MinSecondsBetweenLeaps = 0.5f;
constexpr float MinLeapDistance = 0.5f;
constexpr float MinLeapDegrees = 15.0f;

} // namespace

void NavigationObstacle::Describe(TypeBuilder<NavigationObstacle>& type) {
    type.Setting("size", &NavigationObstacle::_size);
}

void NavigationObstacle::OnActivated() {
    World::Get<Navigation>()._obstacles.push_back(this);
}

void NavigationObstacle::OnDeactivated() {
    _hole.reset();
    Navigation& navigation = World::Get<Navigation>();
    std::erase(navigation._obstacles, this);
    navigation._haveHolesChanged = true;
}

bool NavigationObstacle::FollowObject() {
    if (_hole && Time::Now() - _holeTime < MinSecondsBetweenLeaps) return false;
    const Footprint now =
        Footprint::OfBox(Object().Position(), Object().Rotation(), _size * Object().Scale());
    // Compared with the hole last cut, not with the last call, so slow drift adds up: ten steps of
    // 0.06 m make 0.6 m, which is over the limit and moves the hole. With no hole yet, neither
    // limit applies.
    if (_hole && Length(now.center - _hole->center) <= MinLeapDistance &&
        Angle(FromGround(now.forward), FromGround(_hole->forward)) <= MinLeapDegrees) {
        return false;
    }
    _hole = now;
    _holeTime = Time::Now();
    return true;
}

} // namespace engine
