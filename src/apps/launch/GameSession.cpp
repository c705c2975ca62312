#include "apps/launch/GameSession.h"

#include "engine/app/EngineTypes.h"
#include "engine/device/Input.h"
#include "engine/render/Graphics.h"
#include "engine/scene/Scenes.h"
#include "engine/scene/content/Content.h"
#include "engine/scene/reflection/TypeRegistry.h"
#include "engine/services/Online.h"
#include "engine/storage/Storage.h"
#include "game/GameTypes.h"
#include "game/shell/SceneLoader.h"

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace Zelkova {

using namespace engine;

GameSession::GameSession(const LaunchOptions& options) : _world(options.seed) {
#ifdef __GLIBC__
    // Before any thread starts. The allocator would give each thread a heap of its own, which keeps
    // what it once freed; besides the main thread the game's threads allocate little at once, and
    // share one.
    mallopt(M_ARENA_MAX, 2);
#endif
    RegisterEngineTypes(World::Get<TypeRegistry>());
    RegisterGameTypes(World::Get<TypeRegistry>());
    InputFeed::SetScreenSize(Vec2(options.size));
    Graphics::Get().SetQualityLevel(options.quality);

    const UserFolders folders = options.dataFolder.empty() ? UserFolders::OfCurrentUser()
                                                           : UserFolders::Under(options.dataFolder);
    Storage::Open(folders);

    if (options.serviceUrl.empty()) {
        _localService.emplace(folders.data, std::vector{Content::ShareFolder() / "baked/scenarios",
                                                        folders.data / "scenarios"});
    }
    if (!options.relay) _localRelay.emplace();
    Online::Open({.serviceUrl = _localService ? _localService->Url() : options.serviceUrl,
                  .caFile = options.caFile,
                  .relay = options.relay.value_or(RelayAddress()),
                  .dataFolder = folders.data});

    // A battle entered directly never met the home scene's loading tip, which would have set this.
    const std::string scene = options.scene.empty() ? Scenes::NameAt(0) : options.scene;
    SceneLoader::AllowSceneActivation = scene != SceneLoader::HomeScene;
    Scenes::LoadNow(scene);
}

} // namespace Zelkova
