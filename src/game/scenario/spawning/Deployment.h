#pragma once

#include "engine/scene/Component.h"

#include <optional>

namespace Zelkova {

/// One of the places where a force of a solo scenario may start.
class DeploymentPosition : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<DeploymentPosition>& type);

    /// Hands out each position at most once; none when the category has run out.
    static DeploymentPosition* ChooseRandom(const std::string& category);
    /// Forgets all positions.
    static void Reset();

private:
    void OnCreated() override;

    std::string _category;
};

/// Moves its object, and the units below it, to a free `DeploymentPosition` of its category.
class RandomDeployment : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<RandomDeployment>& type);

private:
    void OnFirstFrame() override;

    std::string _category;
};

/// Where this unit, or a copy of it, can stand on the navigation mesh near the ground at `point`.
std::optional<engine::Vec3> FindFooting(const engine::SceneObject& unit, engine::Vec3 point);

} // namespace Zelkova
