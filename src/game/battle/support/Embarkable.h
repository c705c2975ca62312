#pragma once

#include "engine/scene/Component.h"

namespace engine {
class BehaviorTree;
class NavigationAgent;
} // namespace engine

namespace Zelkova {

class Unit;
class UnitGroup;

/// Carries units along, with their navigation agents and their behaviour trees off, until it lets
/// them go.
class Embarkable : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<Embarkable>& type);

    void Embark(Unit& unit);
    void Disembark(const Unit& unit);
    void DisembarkAll();

    std::size_t CarriedCount() const { return _embarkments.size(); }
    bool IsCarrying(const Unit& unit) const;

private:
    struct Embarkment {
        engine::Ref<Unit> unit;
        /// From the carrier, in the world's axes: it does not turn with the carrier.
        engine::Vec3 embarkedPosition;
        engine::Ref<engine::NavigationAgent> agent;
        /// Those that were thinking when the unit came aboard.
        std::vector<engine::Ref<engine::BehaviorTree>> trees;
    };

    void OnFirstFrame() override;
    void OnLateFrame() override;

    static void Disembark(const Embarkment& embarkment);

    engine::Ref<UnitGroup> _startEmbarked;

    std::vector<Embarkment> _embarkments;
};

} // namespace Zelkova
