#pragma once

#include "engine/scene/Ref.h"
#include "engine/services/BackendClient.h"
#include "engine/services/RelayClient.h"

namespace engine {

struct OnlineSettings {
    /// Of the accounts and scenario services, as in "https://example.org:47443".
    std::string serviceUrl;
    /// The only certificates to trust; empty for those of the system.
    std::filesystem::path caFile;
    RelayAddress relay;
    /// Holds the device secret and the analytics file.
    std::filesystem::path dataFolder;
};

/// The `World`'s service clients. They outlast scenes and answer in `Phase::ServiceReplies`, so a
/// handler that touches a component must be tied to it:
///
///     Online::Backend().RequestAccountDetails(TiedTo(this, [this](const auto& reply) { ... }));
///
///     const auto request = Online::Http().Get(Online::ServiceUrl() + "/api/list");
///     co_await Until([&] { return request->IsDone(); });
namespace Online {

/// Whoever makes the `World` calls this before its first scene. Without it there is no service:
/// every request to one fails, and analytics events are dropped.
void Open(OnlineSettings settings);

/// Without a trailing slash.
const std::string& ServiceUrl();
HttpClient& Http();
BackendClient& Backend();

RelayClient& Relay();
/// The one receiver of the relay's callbacks, for as long as it exists; a component, as a rule.
void SetRelayListener(Ref<RelayListener> listener);

/// `parameters` is an object of named values, or null for none.
void ReportCustomEvent(std::string_view name, const Json& parameters = {});

/// An HTTP or backend request is under way. It takes real time, however fast the frames are run.
bool IsBusy();

} // namespace Online
} // namespace engine
