/*
 * Keeps one shared asset per path and format in a cache that belongs to the World. A load puts a
 * null entry into the cache, runs the loader, which may load further assets in the same way, and
 * then fills the entry in. JSON assets are merged with the files they extend before their class is
 * chosen and their settings are read. Dropping an entry ends only the cache's own hold, so present
 * holders keep the old asset.
 */
#include "engine/scene/content/Assets.h"

#include "engine/core/Error.h"
#include "engine/scene/World.h"
#include "engine/scene/content/Content.h"
#include "engine/scene/reflection/TypeRegistry.h"

namespace engine {
namespace {

/// No sound content chains this many files.
constexpr int MaxChain = 32;

struct AssetCache : System {
    /// By path and format. An entry is null while its asset loads.
    std::map<std::pair<std::string, std::type_index>, std::shared_ptr<Asset>> assets;
    int loadsUnderWay = 0;
};

template <class Predicate>
std::size_t Drop(Predicate isDropped) {
    return std::erase_if(World::Get<AssetCache>().assets, [&](const auto& entry) {
        // A null entry is skipped, because LoadOnce still holds an iterator to it.
        return entry.second && isDropped(entry.second);
    });
}

Json WithBases(const Json& json, int depth = 0) {
    const Json* const base = json.Find("extends");
    if (!base) return json;
    if (depth == MaxChain) base->Fail("the files extend each other in a cycle");
    if (!Content::Exists(base->AsText())) base->Fail(base->AsText() + ": no such file");
    Json merged = WithBases(Content::ReadJson(base->AsText()), depth + 1).Merged(json);
    // The merge brings back the "extends" of `json` itself, which is no setting.
    merged.Erase("extends");
    return merged;
}

} // namespace

std::string Asset::Name() const {
    return std::filesystem::path(_path).stem();
}

void Assets::ReleaseUnused() {
    // Each freed asset may have been the last to hold another.
    while (Drop([](const auto& asset) { return asset.use_count() == 1; }) > 0) {
    }
}

void Assets::ForgetPerSceneAssets() {
    Drop([](const auto& asset) { return asset->Type().isPerScene; });
}

void Assets::Forget(std::string_view prefix) {
    Drop([prefix](const auto& asset) { return asset->Path().starts_with(prefix); });
}

std::map<std::string, int> Assets::CountLoaded() {
    std::map<std::string, int> counts;
    for (const auto& [key, asset] : World::Get<AssetCache>().assets) {
        if (const Asset* const loaded = asset.get()) ++counts[ClassName(typeid(*loaded))];
    }
    return counts;
}

std::shared_ptr<Asset> Assets::LoadOnce(const std::type_info& format, const std::string& path,
                                        const Loader& load) {
    AssetCache& cache = World::Get<AssetCache>();
    const auto [entry, isNew] = cache.assets.try_emplace({path, format});
    if (entry->second) return entry->second;
    // The entry was there but null, so this path is being loaded further up the call stack.
    if (!isNew) throw Error("{}: the files refer to each other in a cycle", path);

    try {
        if (++cache.loadsUnderWay > MaxChain) throw Error("{}: too long a chain of files", path);
        entry->second = load();
        --cache.loadsUnderWay;
    } catch (...) {
        --cache.loadsUnderWay;
        // Left in place, the null entry would make the next try look like a cycle.
        cache.assets.erase(entry);
        throw;
    }
    // Path is still empty while the loader runs.
    entry->second->_path = path;
    World::Current().LoadingProgressed.Raise();
    return entry->second;
}

std::shared_ptr<Asset> Assets::LoadData(const std::string& path, const std::type_info& usual) {
    return ReadData(Content::ReadJson(path), usual);
}

std::shared_ptr<Asset> Assets::ReadData(const Json& json, const std::type_info& usual) {
    Json settings = WithBases(json);
    // Read after the merge, so a file without "class" takes that of the file it extends, and
    // `usual` counts only if none names one.
    const std::string name = settings.Get("class", ClassName(usual));
    settings.Erase("class");
    std::shared_ptr<Asset> asset = World::Get<TypeRegistry>().Create<Asset>(name, json);
    ReadSettings(*asset, settings);
    return asset;
}

void Assets::ReportAt(const Json& place, const std::function<void()>& action) {
    try {
        action();
    } catch (const Error& error) {
        place.Fail(error.what());
    }
}

void Assets::FailOnClass(const Asset& asset, const std::type_info& wanted, std::string_view place) {
    throw Error("{}: {} is no {}", place, ClassName(typeid(asset)), ClassName(wanted));
}

} // namespace engine
