#pragma once

#include "engine/core/Json.h"
#include "engine/scene/content/Asset.h"

#include <functional>
#include <map>

namespace engine {

/// Loads each asset once. For as long as anything holds an asset, its path gives that same one.
class Assets {
public:
    /// Throws an `Error` that names the file and the place.
    template <class T>
    static std::shared_ptr<T> Load(const std::string& path) {
        if constexpr (HasOwnFormat<T>) {
            return std::static_pointer_cast<T>(
                LoadOnce(typeid(T), path, [&] { return T::Load(path); }));
        } else {
            const auto load = [&] { return LoadData(path, typeid(T)); };
            return Checked<T>(LoadOnce(typeid(Asset), path, load), path);
        }
    }

    /// The asset that a setting names by its path or spells out in place.
    template <class T>
    static std::shared_ptr<T> FromSetting(const Json& json) {
        if (json.IsText()) {
            std::shared_ptr<T> asset;
            ReportAt(json, [&] { asset = Load<T>(json.AsText()); });
            return asset;
        }
        if constexpr (requires { T::FromInline(json); }) {
            return T::FromInline(json);
        } else if constexpr (HasOwnFormat<T>) {
            json.Fail("expected the path of a file");
        } else {
            return Checked<T>(ReadData(json, typeid(T)), json.Place());
        }
    }

    /// Frees the assets that nothing holds.
    static void ReleaseUnused();
    /// Makes the next load of each `PerScene` asset a fresh one.
    static void ForgetPerSceneAssets();
    /// Makes the next load of each asset whose path starts with `prefix` a fresh one.
    static void Forget(std::string_view prefix);
    /// How many assets of each class are loaded, for statistics.
    static std::map<std::string, int> CountLoaded();

private:
    using Loader = std::function<std::shared_ptr<Asset>()>;

    template <class T>
    static constexpr bool HasOwnFormat = requires(const std::string& path) {
        T::Load(path);
    };

    template <class T>
    static std::shared_ptr<T> Checked(const std::shared_ptr<Asset>& asset, std::string_view place) {
        std::shared_ptr<T> wanted = std::dynamic_pointer_cast<T>(asset);
        if (!wanted) FailOnClass(*asset, typeid(T), place);
        return wanted;
    }

    static std::shared_ptr<Asset> LoadOnce(const std::type_info& format, const std::string& path,
                                           const Loader& load);
    static std::shared_ptr<Asset> LoadData(const std::string& path, const std::type_info& usual);
    static std::shared_ptr<Asset> ReadData(const Json& json, const std::type_info& usual);
    /// Runs `action`, and puts `place` in front of any error that it throws.
    static void ReportAt(const Json& place, const std::function<void()>& action);
    [[noreturn]] static void FailOnClass(const Asset& asset, const std::type_info& wanted,
                                         std::string_view place);
};

} // namespace engine
