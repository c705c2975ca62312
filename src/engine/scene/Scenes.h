#pragma once

#include "engine/scene/SceneObject.h"

namespace engine {

/// A loaded scene: the objects that come and go together.
class Scene : public Tracked {
public:
    Scene(std::string name, int index);

    const std::string& Name() const { return _name; }
    /// Its place in scenes.json, or -1.
    int Index() const { return _index; }
    std::vector<SceneObject*> Roots() const { return _stage.Children(); }
    /// The hidden parent of the top objects.
    SceneObject& Stage() { return _stage; }

private:
    std::string _name;
    int _index;
    SceneObject _stage{""};
};

enum class LoadMode {
    /// In place of all loaded scenes; it becomes the active one.
    Replace,
    /// Beside the loaded scenes.
    Add
};

/// A scene on its way in.
class SceneLoad {
public:
    static constexpr float HeldProgress = 0.9f;

    /// 0, then exactly `HeldProgress` once the scene is built, then 1 when it is done.
    float Progress() const { return _isDone ? 1.0f : _scene ? HeldProgress : 0.0f; }
    /// The scene runs, or the load has failed.
    bool IsDone() const { return _isDone; }
    /// An error was logged and the loaded scenes stay as they were.
    bool HasFailed() const { return _hasFailed; }
    /// A held scene is built but runs no hook.
    void SetHeld(bool isHeld) { _isHeld = isHeld; }

private:
    friend class SceneManager;

    std::string _name;
    LoadMode _mode = LoadMode::Replace;
    std::unique_ptr<Scene> _scene;
    bool _isHeld = false;
    bool _isDone = false;
    bool _hasFailed = false;
};

/// The loaded scenes. The scene named N is the file "scenes/N.json".
namespace Scenes {

/// The load happens at the start of the next frame, or once it is no longer held.
std::shared_ptr<SceneLoad> Load(std::string name, LoadMode mode = LoadMode::Replace);
std::shared_ptr<SceneLoad> Load(int index, LoadMode mode = LoadMode::Replace);
/// For between frames, such as the program's start. Throws an `Error` when the scene is unsound.
Scene& LoadNow(const std::string& name, LoadMode mode = LoadMode::Replace);
/// The name at that place of scenes.json.
std::string NameAt(int index);

/// Where new objects go.
Scene& Active();
void SetActive(Scene& scene);
Scene* Find(std::string_view name);

/// Moves the object, with all below it, to the top of a scene that no load replaces.
void KeepAcrossLoads(SceneObject& object);

/// The top objects of every loaded scene, and then the kept ones.
std::vector<SceneObject*> AllRoots();
/// These find active objects only.
SceneObject* FindObject(std::string_view name);
std::vector<SceneObject*> FindObjectsWithTag(std::string_view tag);

} // namespace Scenes
} // namespace engine
