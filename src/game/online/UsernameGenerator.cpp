/*
 * Builds a name from a random surname, which a random first name and a space precede about three
 * times in four.
 */
#include "game/online/UsernameGenerator.h"

#include "engine/core/Random.h"

#include <array>

namespace Zelkova {

using namespace engine;

namespace {

constexpr float ShareWithFirstName = 0.75f;

// A name has at most 20 characters: 8 of these, a space and 11 of those.
constexpr std::array<const char*, 20> FirstNames{
    "Private", "Corporal", "Sergeant", "Captain", "Major", "Colonel", "General",
    "Trooper", "Lucky",    "Rusty",    "Muddy",   "Dusty", "Plucky",  "Grumpy",
    "Dashing", "Walter",   "Edith",    "Hank",    "Mabel", "Otto"};
// A surname may itself hold a space. The longest pair has 19 characters, as in "Sergeant The
// Badger", so a new surname may be one letter longer than the longest here.
constexpr std::array<const char*, 27> Surnames{
    "Abernathy", "Baxter",   "Calloway",  "Dunmore", "Ellery",    "Fairbanks", "Grimsby",
    "Holloway",  "Kowalski", "Lindqvist", "Marlowe", "Novak",     "Pemberton", "Sprocket",
    "Gearbox",   "Jerrycan", "Ricochet",  "Tinpot",  "Mudguard",  "Leadfoot",  "Hatchback",
    "Ironsides", "Boomer",   "Deadeye",   "Spanner", "The Anvil", "The Badger"};

} // namespace

std::string UsernameGenerator::GenerateUsername() {
    std::string name;
    // The space comes only with a first name, so a lone surname has no leading blank.
    if (Random().Value() < ShareWithFirstName) name = std::string(Random().Pick(FirstNames)) + " ";
    return name + Random().Pick(Surnames);
}

} // namespace Zelkova
