#pragma once

#include <optional>
#include <string>
#include <string_view>

/// What a name must be to go on a leaderboard or in the list of scenarios. Names are UTF-8.
namespace server::Names {

inline constexpr int MinDisplayNameLength = 3;
inline constexpr int MaxDisplayNameLength = 20;
inline constexpr int MaxAuthorNameLength = 26;

/// The game's own rules for a player's name, as its editor applies them while the name is typed,
/// and no character that a screen would not show: none when the name passes.
std::optional<std::string> DisplayNameObjection(std::string_view name);
/// The same for a scenario author's name, which the author's token file follows with a comma.
std::optional<std::string> AuthorNameObjection(std::string_view name);

/// Two author names that a reader could take for one have the same key: white space trimmed,
/// compatibility forms and case folded, invisible characters dropped.
std::string AuthorKey(std::string_view name);

} // namespace server::Names
