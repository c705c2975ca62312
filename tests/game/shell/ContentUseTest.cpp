#include "engine/scene/content/Content.h"
#include "engine/scene/reflection/TypeRegistry.h"
#include "game/GameTypes.h"
#include "support/WorldTest.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <set>

namespace Zelkova {
namespace {

using namespace engine;

/// Components that no content names because the game makes them itself.
const std::set<std::string, std::less<>> CreatedByCode = {
    // The sixteen services that every scene root puts on "Singletons".
    "AnalyticsReporter",
    "AudioUtils",
    "AuthenticationManager",
    "BehaviorTreeScheduler",
    "ControlInput",
    "FPSLogger",
    "GameBackendManager",
    "InputSourceSelector",
    "Inventory",
    "NetworkEntityReceiver",
    "OcclusionCuller",
    "Raycaster",
    "SceneLoader",
    "TipsManager",
    "UnitManifest",
    "XpManager",
    // Made on their own objects when first asked for, and kept for the run or the scene.
    "RemoteScenarioManager",
    "VehicleInput",
    "VelaApplication",
    // Given to the units of a two-player match as they are spawned.
    "DeadReckoner",
    "HumanDeadReckonSender",
    "NetworkEntity",
    "VehicleDeadReckonSender",
    // Added to a screen's pooled content, and to a paged screen that names no segue of its own.
    "BindingsCollector",
    "WipeSegue",
    // An authoring aid: a scene that still carries it only gets a warning, and loses it.
    "BakeMeshAnimation",
};

void CollectKeys(const Json& json, std::set<std::string, std::less<>>& keys) {
    if (json.IsObject()) {
        for (const auto& [key, value] : json.Members()) {
            // "AudioSource#horn" is the second AudioSource of its object.
            keys.insert(key.substr(0, key.find('#')));
            CollectKeys(value, keys);
        }
    } else if (json.IsArray()) {
        for (const Json& item : json.Items()) {
            CollectKeys(item, keys);
        }
    }
}

/// Every key of every JSON file under content/: a component appears as the key of its settings.
std::set<std::string, std::less<>> ContentKeys() {
    const std::filesystem::path root = Content::ShareFolder() / "content";
    std::set<std::string, std::less<>> keys;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
        if (entry.path().extension() != ".json") continue;
        const std::string path = entry.path().lexically_relative(root).generic_string();
        CollectKeys(Content::ReadJson(path), keys);
    }
    return keys;
}

/// A class that derives from `Component` straight away describes no base, so ask an instance.
bool IsComponent(const TypeInfo& type) {
    return type.create && dynamic_cast<const Component*>(type.create().get());
}

class ContentUseTest : public support::WorldTest {};

TEST_F(ContentUseTest, EveryComponentOfTheGameIsNamedByContentOrMadeByCode) {
    RegisterGameTypes(Types());
    const std::set<std::string, std::less<>> keys = ContentKeys();
    ASSERT_TRUE(keys.contains("Bootstrap")) << "the content folder was not found";

    std::vector<std::string> unused;
    for (const TypeInfo* type : Types().All()) {
        if (!IsComponent(*type)) continue;
        if (!keys.contains(type->name) && !CreatedByCode.contains(type->name)) {
            unused.push_back(type->name);
        }
    }
    EXPECT_TRUE(unused.empty()) << "in no scene, template or screen: "
                                << fmt::format("{}", fmt::join(unused, " "));
}

TEST_F(ContentUseTest, TheListOfComponentsMadeByCodeNamesRealComponents) {
    RegisterGameTypes(Types());
    for (const std::string& name : CreatedByCode) {
        const TypeInfo* const type = Types().Find(name);
        EXPECT_TRUE(type && IsComponent(*type)) << name;
    }
}

} // namespace
} // namespace Zelkova
