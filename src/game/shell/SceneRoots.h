#pragma once

#include "engine/scene/Component.h"

namespace Zelkova {

struct ObbDownloadingMessage;

/// Starts a scene: before any other component is created, it registers the message router and
/// builds "Singletons", the object that carries the scene's services.
class SceneRoot : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<SceneRoot>& type);

protected:
    SceneRoot() = default;

    static void CreateSingletons();
    static bool WasEscapeReleased();
};

/// The root of the home scene.
class Base : public SceneRoot {
private:
    void OnCreated() override;
    void OnFirstFrame() override;
    void OnFrame() override;
    engine::Routine AnnounceScene();
    void HandleObbDownloading(const ObbDownloadingMessage& message);

    /// While the expansion file downloads, Escape must not quit.
    bool _keepAppAlive = false;
};

/// The root of a battle scene.
class Bootstrap : public SceneRoot {
public:
    /// None in the home scene and during the end of a transition.
    static Bootstrap* Instance() { return _instance; }
    static void Reset() { _instance = nullptr; }

private:
    void OnCreated() override;
    void OnFirstFrame() override;
    void OnFrame() override;
    engine::Routine AnnounceScene();

    static inline engine::Ref<Bootstrap> _instance;
    bool _isLeaving = false;
};

} // namespace Zelkova
