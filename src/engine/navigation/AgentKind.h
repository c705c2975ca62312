#pragma once

#include <array>

namespace engine {

/// Each kind of agent has a navigation mesh of its own.
enum class AgentKind { Vehicle, Walker };

constexpr auto EnumNames(AgentKind) {
    return std::array{"Vehicle", "Walker"};
}

inline constexpr std::array AgentKinds{AgentKind::Vehicle, AgentKind::Walker};

/// What ground a kind of agent can cross.
struct AgentLimits {
    /// How finely its mesh follows the outlines of things.
    float cellSize;
    /// How far its mesh stays from anything solid.
    float clearance;
    float maxSlope;
    float maxWaterDepth;
};

constexpr AgentLimits LimitsOf(AgentKind kind) {
    if (kind == AgentKind::Vehicle) {
        return {.cellSize = 1.0f, .clearance = 3.0f, .maxSlope = 18.0f, .maxWaterDepth = 0.9f};
    }
    return {.cellSize = 0.5f, .clearance = 0.7f, .maxSlope = 40.0f, .maxWaterDepth = 1.1f};
}

} // namespace engine
