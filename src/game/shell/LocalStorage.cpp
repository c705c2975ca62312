/*
 * Passes the game's reads and writes on to the encrypted store. They all fetch it through
 * CheckedStore, which examines a marker entry before it first hands the store out; a function that
 * went round it could act on data that is about to be wiped.
 */
#include "game/shell/LocalStorage.h"

#include "engine/core/Log.h"
#include "engine/scene/World.h"
#include "engine/storage/Storage.h"
#include "game/online/AnalyticsReporter.h"

namespace Zelkova::LocalStorage {

using namespace engine;

namespace {

constexpr std::string_view CheckKey = "chk";
constexpr std::string_view CheckValue = "zlk";

struct IntegrityCheck : System {
    bool hasRun = false;
};

PreferenceStore& CheckedStore() {
    PreferenceStore& store = Storage::Encrypted();
    // Sets the flag and tests its old value in one step, so only the first call goes on to the
    // check.
    if (std::exchange(World::Get<IntegrityCheck>().hasRun, true)) return store;

    // The expected value is also the default, so a new store without the entry passes and is not
    // wiped.
    if (const std::string found = store.GetString(CheckKey, CheckValue); found != CheckValue) {
        Log::Warning("Deleting all persisted data because it's been tampered with");
        AnalyticsReporter::ReportCustomEvent("TamperedStorageReset", {{"CheckValue", found}});
        store.DeleteAll();
    }
    // Needed after a wipe, which took the entry too, and on a first run, which has none yet.
    store.SetString(CheckKey, CheckValue);
    return store;
}

} // namespace

bool HasKey(std::string_view key) {
    return CheckedStore().HasKey(key);
}

int GetInt(std::string_view key, int defaultVal) {
    return CheckedStore().GetInt(key, defaultVal);
}

void SetInt(std::string_view key, int val) {
    CheckedStore().SetInt(key, val);
}

std::string GetString(std::string_view key, std::string_view defaultVal) {
    return CheckedStore().GetString(key, defaultVal);
}

void SetString(std::string_view key, std::string_view val) {
    CheckedStore().SetString(key, val);
}

void DeleteKey(std::string_view key) {
    CheckedStore().DeleteKey(key);
}

void ForceSave() {
    CheckedStore().Save();
}

} // namespace Zelkova::LocalStorage
