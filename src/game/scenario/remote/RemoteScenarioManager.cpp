#include "game/scenario/remote/RemoteScenarioManager.h"

#include "engine/core/Error.h"
#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "engine/device/Platform.h"
#include "engine/scene/MessageRouter.h"
#include "engine/scene/Scenes.h"
#include "engine/services/Online.h"
#include "engine/storage/Storage.h"
#include "game/scenario/remote/ScenarioEditorAuthenticator.h"

namespace Zelkova {

using namespace engine;

namespace {

bool IsBarredFromFileNames(unsigned char character) {
    constexpr std::string_view Barred = R"(/\:*?"<>|)";
    return character < ' ' || Barred.find(static_cast<char>(character)) != Barred.npos;
}

std::string ListAddress() {
    const std::string address = Online::ServiceUrl() + "/api/list";
    const std::optional<std::string> token = ScenarioEditorAuthenticator::AuthToken();
    if (!token) return address;
    return fmt::format("{}?token={}&author={}", address, UrlHelper::EscapeUrlParameter(*token),
                       UrlHelper::EscapeUrlParameter(ScenarioEditorAuthenticator::Username()));
}

std::optional<ListScenariosResponse> ParseList(const std::string& text) {
    try {
        return ListScenariosResponse::FromJson(Json::Parse(text, "the scenario list"));
    } catch (const Error&) {
        return std::nullopt;
    }
}

/// None, with the reason logged, unless the request has brought a list.
std::optional<ListScenariosResponse> ReadList(const HttpRequest& request) {
    const std::optional<ListScenariosResponse> response = ParseList(request.Text());
    if (!response && !request.IsNetworkError()) {
        Log::Error("Failed to deserialize remote scenarios response. The raw response was [ {}].",
                   request.Text());
    } else if (response && !response->ErrorMessage.empty()) {
        Log::Error("Server returned an error for listing remote scenarios: {}",
                   response->ErrorMessage);
    } else if (request.IsNetworkError() || request.IsHttpError()) {
        Log::Error("Error getting remote scenarios: {}", request.Error());
    } else {
        return response;
    }
    return std::nullopt;
}

} // namespace

RemoteScenarioManager& RemoteScenarioManager::Instance() {
    if (!_instance) {
        SceneObject& host = SceneObject::Create("RemoteScenarioManager");
        Scenes::KeepAcrossLoads(host);
        _instance = &host.Add<RemoteScenarioManager>();
    }
    return *_instance;
}

std::filesystem::path RemoteScenarioManager::CacheFilename() {
    return Storage::Folders().data / "RemoteScenarios.dat";
}

std::filesystem::path RemoteScenarioManager::GetScenarioBundleFilename(std::string_view title) {
    std::string name = fmt::format("{}{}.scenario", title, GetPlatformIdentifier());
    std::ranges::replace_if(name, IsBarredFromFileNames, '_');
    return Storage::Folders().data / name;
}

std::string_view RemoteScenarioManager::GetPlatformIdentifier() {
    switch (Platform::Current().bundleSystem) {
    case OperatingSystem::MacOs: return "StandaloneOSX";
    case OperatingSystem::Windows: return "StandaloneWindows64";
    case OperatingSystem::IPhone: return "iOS";
    case OperatingSystem::Android: return "Android";
    case OperatingSystem::WebGl: return "WebGL";
    case OperatingSystem::Linux: break;
    }
    return "";
}

void RemoteScenarioManager::Init() {
    if (std::exchange(_isInitialized, true)) return;
    LoadCachedRemoteScenarios();
    Refresh();
}

void RemoteScenarioManager::Refresh() {
    StartRoutine(DownloadScenarios());
}

Routine RemoteScenarioManager::DownloadScenarios() {
    const std::shared_ptr<HttpRequest> request = Online::Http().Get(ListAddress());
    co_await Until([&] { return request->IsDone(); });
    const std::optional<ListScenariosResponse> response = ReadList(*request);
    if (!response) co_return;

    _remoteScenariosCache.Scenarios = response->Scenarios;
    CacheRemoteScenarios();
    Hydrate();
    Messages::Raise(RemoteScenariosUpdatedMessage{});
}

void RemoteScenarioManager::LoadCachedRemoteScenarios() {
    const std::filesystem::path file = CacheFilename();
    if (!Files::Exists(file)) return;
    try {
        const Json cached = Json::Parse(Files::Read(file), file.string());
        _remoteScenariosCache = PersistedScenarioSet::FromJson(cached);
    } catch (const Error& error) {
        Log::Warning("Ignoring the cached scenario list: {}", error.what());
    }
    Hydrate();
}

void RemoteScenarioManager::CacheRemoteScenarios() const {
    try {
        Files::Write(CacheFilename(), _remoteScenariosCache.ToJson().Dump());
    } catch (const Error& error) {
        Log::Error("Cannot cache the scenario list: {}", error.what());
    }
}

void RemoteScenarioManager::Hydrate() {
    _remoteScenarios.clear();
    for (const RemoteScenarioDTO& record : _remoteScenariosCache.Scenarios) {
        _remoteScenarios.push_back(std::make_shared<RemoteScenario>(record));
    }
}

} // namespace Zelkova
