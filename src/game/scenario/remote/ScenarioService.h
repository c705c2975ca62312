#pragma once

// The records of the scenario service. Their members are named as in its JSON, and `FromJson`
// throws an `Error` for anything of the wrong shape.

#include "engine/core/Json.h"

namespace Zelkova {

/// A hash is the Base64 of the MD5 of that platform's bundle.
struct RemoteScenarioDTO {
    static RemoteScenarioDTO FromJson(const engine::Json& json);
    engine::Json ToJson() const;

    std::string Title;
    std::string Description;
    std::string Author;
    std::string AndroidBundleHash;
    std::string iOSBundleHash;
    std::string MacBundleHash;
    std::string WindowsBundleHash;
    std::string WebGLBundleHash;
    std::string LinuxBundleHash;
};

/// The content of the cache file.
struct PersistedScenarioSet {
    static PersistedScenarioSet FromJson(const engine::Json& json);
    engine::Json ToJson() const;

    std::vector<RemoteScenarioDTO> Scenarios;
};

struct ListScenariosResponse {
    static ListScenariosResponse FromJson(const engine::Json& json);

    std::vector<RemoteScenarioDTO> Scenarios;
    /// Empty on success, here and below.
    std::string ErrorMessage;
};

struct LoginRequest {
    engine::Json ToJson() const;

    std::string Name;
    std::string Password;
};

using RegisterRequest = LoginRequest;

/// The answer to a registration too.
struct LoginResponse {
    static LoginResponse FromJson(const engine::Json& json);

    std::string Token;
    std::string ErrorMessage;
};

// These three are for authoring tools; the game neither sends nor receives them.

struct GenericResponse {
    std::string ErrorMessage;
};

struct ShareScenarioRequest {
    std::string Title;
    std::string Description;
    std::string Author;
    std::string Token;
    float TimeParSeconds = 0.0f;
};

struct ShareScenarioResponse {
    std::string ErrorMessage;
    std::string SasArgAndroid;
    std::string SasArgiOS;
    std::string SasArgMac;
    std::string SasArgWindows;
    std::string SasArgWebGL;
};

namespace UrlHelper {

/// Makes any text safe as a step of a path or as a value of a query.
std::string EscapeUrlParameter(std::string_view parameter);

} // namespace UrlHelper

} // namespace Zelkova
