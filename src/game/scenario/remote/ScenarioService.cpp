#include "game/scenario/remote/ScenarioService.h"

#include "engine/core/Text.h"

namespace Zelkova {

using namespace engine;

namespace {

constexpr std::pair<std::string_view, std::string RemoteScenarioDTO::*> ScenarioFields[] = {
    {"Title", &RemoteScenarioDTO::Title},
    {"Description", &RemoteScenarioDTO::Description},
    {"Author", &RemoteScenarioDTO::Author},
    {"AndroidBundleHash", &RemoteScenarioDTO::AndroidBundleHash},
    {"iOSBundleHash", &RemoteScenarioDTO::iOSBundleHash},
    {"MacBundleHash", &RemoteScenarioDTO::MacBundleHash},
    {"WindowsBundleHash", &RemoteScenarioDTO::WindowsBundleHash},
    {"WebGLBundleHash", &RemoteScenarioDTO::WebGLBundleHash},
    {"LinuxBundleHash", &RemoteScenarioDTO::LinuxBundleHash}};

void ExpectObject(const Json& json) {
    if (!json.IsObject()) json.Fail("expected an object");
}

} // namespace

RemoteScenarioDTO RemoteScenarioDTO::FromJson(const Json& json) {
    ExpectObject(json);
    RemoteScenarioDTO record;
    for (const auto& [name, field] : ScenarioFields) {
        record.*field = json.Get(name, "");
    }
    return record;
}

Json RemoteScenarioDTO::ToJson() const {
    Json json = Json::Object();
    for (const auto& [name, field] : ScenarioFields) {
        json.Set(name, this->*field);
    }
    return json;
}

PersistedScenarioSet PersistedScenarioSet::FromJson(const Json& json) {
    ExpectObject(json);
    PersistedScenarioSet set;
    for (const Json& record : json.Get("Scenarios", std::vector<Json>())) {
        set.Scenarios.push_back(RemoteScenarioDTO::FromJson(record));
    }
    return set;
}

Json PersistedScenarioSet::ToJson() const {
    Json records = Json::Array();
    for (const RemoteScenarioDTO& record : Scenarios) {
        records.Append(record.ToJson());
    }
    return Json::Object({{"Scenarios", records}});
}

ListScenariosResponse ListScenariosResponse::FromJson(const Json& json) {
    return {PersistedScenarioSet::FromJson(json).Scenarios, json.Get("ErrorMessage", "")};
}

Json LoginRequest::ToJson() const {
    return Json::Object({{"Name", Name}, {"Password", Password}});
}

LoginResponse LoginResponse::FromJson(const Json& json) {
    ExpectObject(json);
    return {json.Get("Token", ""), json.Get("ErrorMessage", "")};
}

std::string UrlHelper::EscapeUrlParameter(std::string_view parameter) {
    return Text::EscapeUri(parameter);
}

} // namespace Zelkova
