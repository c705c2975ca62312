#include "engine/scene/content/Content.h"
#include "engine/scene/reflection/TypeRegistry.h"
#include "game/GameTypes.h"
#include "support/WorldTest.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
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
    // Added to a screen's pooled content.
    "BindingsCollector",
    // An authoring aid: a scene that still carries it only gets a warning, and loses it.
    "BakeMeshAnimation",
    // The stand-in for a screen that names no segue of its own.
    "Segue",
};

/// Components that no content names because nothing in play could reach them, each for a reason.
const std::set<std::string, std::less<>> OutOfPlay = {
    // Touch-screen play: the touch source is an empty shell that never connects.
    "MobileControlsViewModel",
    "TouchJoystick",
    "TouchLookPromptViewModel",
    // Headsets and an editor that the game does not run on.
    "EditorVrHeadEmulator",
    "OculusDashManager",
    "OculusInputManager",
    "OculusPointer",
    "OpenVrPointer",
    // No behaviour of their own, so placing them would change nothing.
    "DebugInput",
    "StateActivation",
    "VrCameraMount",
    // Tuning aids that log every frame.
    "WheelObserver",
    // The proving ground's aids for looking at the game's pieces: spare points of view, one that
    // keeps a tank in sight, and a lamp that goes with the eye. A player looks only through his
    // own view, which the rig carries, by the light of the scene.
    "CameraController",
    "LookAt",
    "SlavePose",
    // Measures of what a scene costs, which switch its features and pieces off or fill it with a
    // crowd that grows until the device falters; and a log of what destroys an object.
    "DestroyLogger",
    "DisablerPerfTool",
    "PerfTools",
    "RoundRobinActivator",
    // An authoring aid that strews things when an author asks; a running scene leaves it be.
    "Scatterer",
    // A sprite that turns to the eye: the battle's markers and tips are on the screen, and every
    // thing in the world has a facing of its own.
    "FaceCamera",
    // Diagnostic panels with nothing to show but a way to dismiss them.
    "AlertViewModel",
    "DebugInputViewModel",
    "FPSViewModel",
    "PerformanceViewModel",
    // The name editor has keys of its own, so nothing binds the headset's keyboard.
    "VrKeyboardPropertyDelegate",
    // The screens' controls act on a whole click, which `ClickBinding` serves; none answers a
    // press, a sweep of the held pointer or a drag, and none holds off every other control.
    "Drag",
    "DragBinding",
    "DropBinding",
    "EndDragBinding",
    "HoverBinding",
    "PointerDownBinding",
    "TapBinding",
    // The screens go back to their openers by their own commands, and the tutorial turns its own
    // slides, so nothing steps through a stack, pages, tabs or a group of view models.
    "PagedViewModel",
    "RootViewStack",
    "TabbedViewModel",
    "TransitionButton",
    "TransitionNextButton",
    "TransitionOutButton",
    "TransitionOutLater",
    "ViewModelVisibilityGroup",
    // No view model of the game switches a named state: each screen shows or hides its parts by
    // the one value that decides each, such as a leaderboard's loading.
    "StatesActiveBinding",
    // The one widget with an animation controller, a medal's row, plays it afresh each time it is
    // shown, which needs no trigger; no widget carries a particle system or a raw texture.
    "AnimationBroadcaster",
    "AnimationSegue",
    "AnimatorTriggerBinding",
    "ParticleEmissionTriggerBinding",
    "ParticleSystemTextureBinding",
    "ParticleTriggerBinding",
    "RawImageBinding",
    // The view models raise no trigger but the segues' own, and none hands over a target.
    "WhirlpoolToTarget",
    "WhirpoolToTargetBinding",
    // No view model offers a value of the kinds that these take: an alpha, a text colour, a scale,
    // a height, a named font size or a flag for anchors. The shares that screens show, a
    // download's progress, the XP towards the next level and the gunner's aim, fill a slider or a
    // ring, and the one row that could open up when pointed at, a unit of the catalogue, shows its
    // ratings already.
    "AnchorBoolBinding",
    "HeightBinding",
    "ImageAlphaBinding",
    "LerpRectHeightExpansionBinding",
    "RectSizePercentageBinding",
    "RichTextAlphaBinding",
    "RichTextColorBinding",
    "RichTextFontSizeStateBinding",
    "ScaleBinding",
    // Buttons show their pressed state by colour, and a row without a badge is better served by
    // a transparent placeholder than by a picture without a sprite, which draws a plain panel.
    "ButtonImageBinding",
    "NullableImageBinding",
    // Every value that a widget follows has a binding of its own kind.
    "PropertyToPropertyBinding",
    // The one rich text that changes while it is shown, a scenario's briefing, is read afresh when
    // a download starts and ends, unchanged; a fade would make it blink.
    "RichTextFadeBinding",
    // The name editor's field takes rich text, which has a binding of its own.
    "InputFieldBinding",
    // Each screen comes and goes by the segue that suits its look.
    "AppearSegue",
    "ShakeSegue",
    "SwingSegue",
    // The profile lists its medals in rows rather than turning them on a carousel.
    "CarouselItem",
    // The markers follow the world; no world object follows a widget.
    "GuiWorldPositioner",
    // Each row's frame follows its own binding rather than another picture.
    "MatchCanvasColor",
    // The headquarters' popups lie beside the board on one canvas, whose own raycaster they
    // share, so there is no raycaster of a view model around them to switch off.
    "ModalRaycasting",
};

/// Gathers the keys, where a component appears as the key of its settings, and the other files
/// that it names, such as the templates that it extends.
void Collect(const Json& json, std::set<std::string, std::less<>>& keys,
             std::vector<std::string>& named) {
    if (json.IsObject()) {
        for (const auto& [key, value] : json.Members()) {
            // "AudioSource#horn" is the second AudioSource of its object.
            keys.insert(key.substr(0, key.find('#')));
            Collect(value, keys, named);
        }
    } else if (json.IsArray()) {
        for (const Json& item : json.Items()) {
            Collect(item, keys, named);
        }
    } else if (json.IsText() && json.AsText().ends_with(".json")) {
        named.push_back(json.AsText());
    }
}

/// Every key of the content that a player can meet: the scenes that the game lists and what they
/// name, and the files that no content names, which the game opens itself. A scene that the game
/// does not list, such as a developer's proving ground, opens only from the command line.
std::set<std::string, std::less<>> ContentKeys() {
    const std::filesystem::path root = Content::ShareFolder() / "content";
    std::map<std::string, Json> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
        if (entry.path().extension() != ".json") continue;
        const std::string path = entry.path().lexically_relative(root).generic_string();
        files.emplace(path, Content::ReadJson(path));
    }

    std::set<std::string, std::less<>> keys;
    std::set<std::string, std::less<>> isNamed;
    for (const auto& [path, json] : files) {
        std::vector<std::string> named;
        Collect(json, keys, named);
        isNamed.insert(named.begin(), named.end());
    }
    std::vector<std::string> toVisit;
    for (const auto& [path, json] : files) {
        if (!path.starts_with("scenes/") && !isNamed.contains(path)) toVisit.push_back(path);
    }
    for (const std::string& scene :
         Content::ReadJson("scenes.json").As<std::vector<std::string>>()) {
        toVisit.push_back(fmt::format("scenes/{}.json", scene));
    }

    keys.clear();
    std::set<std::string, std::less<>> visited;
    while (!toVisit.empty()) {
        const std::string path = std::move(toVisit.back());
        toVisit.pop_back();
        const auto file = files.find(path);
        if (file == files.end() || !visited.insert(path).second) continue;
        Collect(file->second, keys, toVisit);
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
        if (!keys.contains(type->name) && !CreatedByCode.contains(type->name) &&
            !OutOfPlay.contains(type->name)) {
            unused.push_back(type->name);
        }
    }
    EXPECT_TRUE(unused.empty()) << "in no scene, template or screen: "
                                << fmt::format("{}", fmt::join(unused, " "));
}

TEST_F(ContentUseTest, TheListsOfComponentsLeftOutNameRealComponentsThatContentDoesNotUse) {
    RegisterGameTypes(Types());
    const std::set<std::string, std::less<>> keys = ContentKeys();
    for (const auto* list : {&CreatedByCode, &OutOfPlay}) {
        for (const std::string& name : *list) {
            const TypeInfo* const type = Types().Find(name);
            EXPECT_TRUE(type && IsComponent(*type)) << name;
            EXPECT_FALSE(keys.contains(name)) << name << " is used by content after all";
        }
    }
}

} // namespace
} // namespace Zelkova
