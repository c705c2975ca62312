#pragma once

#include <string>
#include <string_view>

/// The game's persistent counters and flags, in the encrypted store. The first use in a run checks
/// a fixed entry and wipes the store if it was altered.
namespace Zelkova::LocalStorage {

bool HasKey(std::string_view key);
int GetInt(std::string_view key, int defaultVal = 0);
void SetInt(std::string_view key, int val);
std::string GetString(std::string_view key, std::string_view defaultVal = {});
void SetString(std::string_view key, std::string_view val);
void DeleteKey(std::string_view key);
/// Writes the store now instead of at the end of the frame.
void ForceSave();

} // namespace Zelkova::LocalStorage
