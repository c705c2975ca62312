#pragma once

#include <array>
#include <string_view>

namespace engine {

/// An enum with values 0, 1, 2 ... that content spells by name. It says so with a function beside
/// it (for an enum inside a class, after that class or as its friend):
///
///     constexpr auto EnumNames(MunitionType) { return std::array{"Ap", "He", "Heat", "None"}; }
template <class T>
concept NamedEnum = std::is_enum_v<T> && requires(T value) {
    EnumNames(value);
};

/// Empty for a value without a name.
template <NamedEnum T>
std::string_view EnumName(T value) {
    const auto names = EnumNames(value);
    const auto index = static_cast<std::size_t>(value);
    return index < names.size() ? names[index] : "";
}

} // namespace engine
