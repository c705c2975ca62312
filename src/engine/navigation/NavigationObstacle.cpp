#include "engine/navigation/NavigationObstacle.h"

#include "engine/navigation/Footprint.h"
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
    type.Setting("_size", &NavigationObstacle::_size);
}

void NavigationObstacle::OnActivated() {
    World::Get<Navigation>()._obstacles.push_back(this);
}

void NavigationObstacle::OnDeactivated() {
    CloseHole();
    std::erase(World::Get<Navigation>()._obstacles, this);
}

void NavigationObstacle::UpdateHole() {
    if (_holeId != 0) {
        if (Time::Now() - _holeTime < MinSecondsBetweenLeaps) return;
        const bool hasMoved = Length(Flat(Object().Position() - _holePosition)) > MinLeapDistance ||
                              Angle(Object().Rotation(), _holeRotation) > MinLeapDegrees;
        if (!hasMoved) return;
    }

    _holePosition = Object().Position();
    _holeRotation = Object().Rotation();
    _holeTime = Time::Now();
    const Footprint footprint =
        Footprint::OfBox(_holePosition, _holeRotation, _size * glm::abs(Object().Scale()));
    _holeId = World::Get<Navigation>().SetHole(_holeId, footprint);
}

void NavigationObstacle::CloseHole() {
    World::Get<Navigation>().RemoveHole(std::exchange(_holeId, 0));
}

} // namespace engine
