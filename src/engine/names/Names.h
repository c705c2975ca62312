#pragma once

#include <optional>
#include <string>
#include <string_view>

/// What a name must be to go on a leaderboard, in the list of scenarios or before the other
/// player of a match. The service applies these rules to what it stores, and the game to what it
/// shows of another player. Names are UTF-8.
namespace engine::Names {

inline constexpr int MinDisplayNameLength = 3;
inline constexpr int MaxDisplayNameLength = 20;
inline constexpr int MaxAuthorNameLength = 26;
/// Marks that one character may carry: enough for every alphabet's accents and vowel signs, too
/// few to pile them above and below the line.
inline constexpr int MaxMarksPerCharacter = 3;

/// The game's own rules for a player's name, as its editor applies them while the name is typed,
/// and no character that a screen would not show or that would make the name pass for another's:
/// none when the name passes.
std::optional<std::string> DisplayNameObjection(std::string_view name);
/// The same for a scenario author's name, which the author's token file follows with a comma.
std::optional<std::string> AuthorNameObjection(std::string_view name);

/// Two author names that a reader could take for one have the same key: white space trimmed,
/// compatibility forms and case folded, invisible characters dropped.
std::string AuthorKey(std::string_view name);

} // namespace engine::Names
