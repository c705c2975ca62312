/*
 * Keeps the loaded scenes, and beside them one kept scene that replacing does not touch. A change
 * has two steps: Build() makes the objects of a scene that is not in the list yet, then Start()
 * clears the old scenes if asked, adds the new one and brings it to life. LoadNow() does both at
 * once and lets errors through to its caller. Queued loads move on in AdvanceLoads(), which logs
 * an `Error` and can leave a built scene waiting while it is held.
 */
#include "engine/scene/SceneManager.h"

#include "engine/core/Error.h"
#include "engine/core/Log.h"
#include "engine/core/Stopwatch.h"
#include "engine/scene/Lifecycle.h"
#include "engine/scene/World.h"
#include "engine/scene/content/Assets.h"
#include "engine/scene/content/Blueprint.h"
#include "engine/scene/content/Content.h"
#include "engine/scene/content/ObjectBuilder.h"

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace engine {
namespace {

std::vector<std::string> ListedScenes() {
    const std::string path = "scenes.json";
    if (!Content::Exists(path)) return {};
    return Content::ReadJson(path).As<std::vector<std::string>>();
}

std::unique_ptr<Scene> MakeScene(const std::string& name, LoadMode mode) {
    const std::string path = "scenes/" + name + ".json";
    if (!Content::Exists(path)) throw Error("There is no scene named \"{}\"", name);
    // Comes after the check for the file, so a wrong name does not cost the current scenes their
    // assets.
    if (mode == LoadMode::Replace) Assets::ForgetPerSceneAssets();

    const std::vector<std::string> listed = ListedScenes();
    const auto place = std::ranges::find(listed, name);
    // The position in scenes.json: the second name listed gets 1. A scene that is not listed can
    // still be loaded by name and gets -1.
    const int index = place == listed.end() ? -1 : static_cast<int>(place - listed.begin());
    auto scene = std::make_unique<Scene>(name, index);
    BuildScene(ExpandBlueprint(Content::ReadJson(path)), scene->Stage());
    return scene;
}

void DestroyObjects(Scene& scene) {
    // One at a time, because a dying object may make or destroy others.
    while (scene.Stage().ChildCount() > 0) {
        DestroyNow(scene.Stage().Child(0));
    }
}

template <class Predicate>
std::vector<SceneObject*> ActiveObjects(Predicate isWanted) {
    std::vector<SceneObject*> found;
    for (SceneObject* root : Scenes::AllRoots()) {
        for (SceneObject* object : root->Subtree()) {
            if (object->IsActiveInHierarchy() && isWanted(*object)) found.push_back(object);
        }
    }
    return found;
}

} // namespace

Scene::Scene(std::string name, int index) : _name(std::move(name)), _index(index) {
    _stage._scene = this;
}

SceneManager::SceneManager() {
#ifdef __GLIBC__
    // The allocator raises the size from which a block is mapped on its own whenever such a block
    // is freed, so that after a few scenes their terrain, meshes and pictures come from the heap
    // and leave holes there that it cannot hand back. Its first size, 128 KiB, kept for good.
    mallopt(M_MMAP_THRESHOLD, 128 * 1024);
#endif
    // A nameless scene, so that objects created before the first load have an active stage to go
    // to.
    _active = _loaded.emplace_back(std::make_unique<Scene>("", -1)).get();
    Lifecycle::BringToLife(_active->Stage());
    Lifecycle::BringToLife(_kept.Stage());
}

std::shared_ptr<SceneLoad> SceneManager::Queue(std::string name, LoadMode mode) {
    const auto load = std::make_shared<SceneLoad>();
    load->_name = std::move(name);
    load->_mode = mode;
    return _loads.emplace_back(load);
}

Scene& SceneManager::LoadNow(const std::string& name, LoadMode mode) {
    const Stopwatch stopwatch;
    Scene& scene = Start(Build(name, mode), mode);
    _loadingSeconds += stopwatch.Seconds();
    return scene;
}

void SceneManager::Run(Phase phase) {
    // The flag is taken and cleared only at the end of a frame; in other phases the first test
    // returns before the exchange.
    if (phase != Phase::EndOfFrame || !std::exchange(_haveScenesGone, false)) return;
#ifdef __GLIBC__
    // The allocator keeps what a scene freed for the next, which may never need as much.
    malloc_trim(0);
#endif
}

void SceneManager::AdvanceLoads() {
    // A copy, so that loads which the new scenes ask for wait for the next frame.
    for (const auto& load : std::vector(_loads)) {
        Advance(*load);
    }
    // A held load that nobody holds on to could never be released.
    std::erase_if(_loads, [](const auto& load) {
        // The loop's copy of the list is gone by now, so a count of 1 means that this list is the
        // only owner.
        return load->_isDone || (load->_isHeld && load.use_count() == 1);
    });
}

void SceneManager::UnloadEverything() {
    _loads.clear();
    // Objects that die in a later scene may create some in one already emptied, so the rounds go
    // on until no scene has roots.
    while (!Scenes::AllRoots().empty()) {
        for (const auto& scene : _loaded) {
            DestroyObjects(*scene);
        }
        DestroyObjects(_kept);
    }
}

void SceneManager::Advance(SceneLoad& load) {
    // Already built and still held: there is nothing to do until it is released.
    if (load._scene && load._isHeld) return;
    const Stopwatch stopwatch;
    try {
        if (!load._scene) load._scene = Build(load._name, load._mode);
        if (!load._isHeld) Start(std::move(load._scene), load._mode);
    } catch (const Error& error) {
        Log::Error("{}", error.what());
        load._hasFailed = true;
    }
    // A started scene was moved away and a failed build left none, so a null scene means done in
    // both cases. A held scene stays here and keeps the load pending.
    load._isDone = !load._scene;
    _loadingSeconds += stopwatch.Seconds();
}

std::unique_ptr<Scene> SceneManager::Build(const std::string& name, LoadMode mode) {
    // Clears the flag on every way out, also when building throws.
    struct Building {
        bool& isBuilding;
        ~Building() { isBuilding = false; }
    } building{_isBuilding = true};
    return MakeScene(name, mode);
}

Scene& SceneManager::Start(std::unique_ptr<Scene> scene, LoadMode mode) {
    struct Starting {
        bool& isStarting;
        ~Starting() { isStarting = false; }
    } starting{_isStarting = true};
    if (mode == LoadMode::Replace) {
        for (const auto& old : _loaded) {
            // Whatever dying objects create without a parent lands on the active stage. Making
            // each old scene active in turn puts these objects where DestroyObjects() still finds
            // them.
            _active = old.get();
            DestroyObjects(*old);
        }
        _loaded.clear();
        // Set before the new scene comes to life, so code that runs then already sees it as
        // active. Other modes leave the active scene as it was.
        _active = scene.get();
        ++_replacementCount;
        _haveScenesGone = true;
    }
    Scene& started = *_loaded.emplace_back(std::move(scene));
    // Needs the scene in the list first, so that lookups made while it comes to life include its
    // objects.
    Lifecycle::BringToLife(started.Stage());
    return started;
}

namespace Scenes {

std::shared_ptr<SceneLoad> Load(std::string name, LoadMode mode) {
    return World::Get<SceneManager>().Queue(std::move(name), mode);
}

std::shared_ptr<SceneLoad> Load(int index, LoadMode mode) {
    return Load(NameAt(index), mode);
}

Scene& LoadNow(const std::string& name, LoadMode mode) {
    return World::Get<SceneManager>().LoadNow(name, mode);
}

std::string NameAt(int index) {
    const std::vector<std::string> listed = ListedScenes();
    if (index < 0 || index >= std::ssize(listed)) throw Error("scenes.json has no scene {}", index);
    return listed[static_cast<std::size_t>(index)];
}

Scene& Active() {
    return World::Get<SceneManager>().Active();
}

void SetActive(Scene& scene) {
    World::Get<SceneManager>().SetActive(scene);
}

Scene* Find(std::string_view name) {
    for (const auto& scene : World::Get<SceneManager>().Loaded()) {
        // Several loaded scenes may share a name; the one that started first is found.
        if (scene->Name() == name) return scene.get();
    }
    return nullptr;
}

void KeepAcrossLoads(SceneObject& object) {
    // The kept stage is not in Loaded(), so Start() does not destroy what is below it, while
    // AllRoots() still lists it.
    object.SetParent(&World::Get<SceneManager>().Kept().Stage());
}

std::vector<SceneObject*> AllRoots() {
    SceneManager& manager = World::Get<SceneManager>();
    std::vector<SceneObject*> roots;
    for (const auto& scene : manager.Loaded()) {
        std::ranges::copy(scene->Roots(), std::back_inserter(roots));
    }
    std::ranges::copy(manager.Kept().Roots(), std::back_inserter(roots));
    return roots;
}

SceneObject* FindObject(std::string_view name) {
    const auto found =
        ActiveObjects([name](const SceneObject& each) { return each.Name() == name; });
    // The first match in the order of AllRoots(): loaded scenes as they started, then the kept
    // one, each tree depth first. Inactive objects are not found.
    return found.empty() ? nullptr : found.front();
}

std::vector<SceneObject*> FindObjectsWithTag(std::string_view tag) {
    return ActiveObjects([tag](const SceneObject& each) { return each.Tag() == tag; });
}

} // namespace Scenes
} // namespace engine
