#pragma once

#include <array>

namespace Zelkova {

/// What a unit or a squad is to do. The unit's behaviour trees give each order its meaning.
enum class Order {
    SecureObjective,
    FormationVee,
    FormationLine,
    FormationColumn,
    MoveTo,
    HoldPosition,
    Ambush,
    Hunt,
    /// As `SecureObjective`, without stopping for the enemies met on the way.
    SecureObjectiveBullish
};

constexpr auto EnumNames(Order) {
    return std::array{"SecureObjective", "FormationVee", "FormationLine",
                      "FormationColumn", "MoveTo",       "HoldPosition",
                      "Ambush",          "Hunt",         "SecureObjectiveBullish"};
}

namespace OrderExtensions {

constexpr bool IsFormationOrder(Order order) {
    return order == Order::FormationVee || order == Order::FormationLine ||
           order == Order::FormationColumn;
}

} // namespace OrderExtensions
} // namespace Zelkova
