#pragma once

#include "engine/scene/Component.h"
#include "game/scenario/remote/RemoteScenario.h"
#include "game/scenario/remote/ScenarioService.h"

namespace Zelkova {

/// The list was fetched, and every `RemoteScenario` is a new one.
struct RemoteScenariosUpdatedMessage {};

/// The list of user-made scenarios, kept for the whole run: from the cache at first, so that it is
/// there without a network, and then from the scenario service.
class RemoteScenarioManager : public engine::Component {
public:
    /// Made on first use.
    static RemoteScenarioManager& Instance();

    static std::filesystem::path CacheFilename();
    /// Directly in the data folder, whatever the title holds.
    static std::filesystem::path GetScenarioBundleFilename(std::string_view title);
    /// Of the bundles that this build reads, as file names and addresses spell it.
    static std::string_view GetPlatformIdentifier();

    /// Reads the cache and starts the first refresh. Later calls do nothing.
    void Init();
    /// A failure is logged and leaves the list as it was.
    void Refresh();

    const std::vector<RemoteScenarioPtr>& RemoteScenarios() const { return _remoteScenarios; }

private:
    engine::Routine DownloadScenarios();
    void LoadCachedRemoteScenarios();
    void CacheRemoteScenarios() const;
    void Hydrate();

    static inline engine::Ref<RemoteScenarioManager> _instance;

    bool _isInitialized = false;
    PersistedScenarioSet _remoteScenariosCache;
    std::vector<RemoteScenarioPtr> _remoteScenarios;
};

} // namespace Zelkova
