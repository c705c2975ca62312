/*
 * Holds the World's HTTP, backend and relay clients in one system and pumps them at fixed phases
 * of the frame. The functions in Online look that system up on each call and return references
 * into it. Open replaces the clients as a whole, so it belongs before any use of them.
 */
#include "engine/services/Online.h"

#include "engine/scene/World.h"
#include "engine/services/Analytics.h"

namespace engine {
namespace {

struct Clients {
    explicit Clients(const OnlineSettings& settings)
        : serviceUrl(settings.serviceUrl), http({.caFile = settings.caFile}),
          backend(http, serviceUrl, settings.dataFolder / "device.secret"), relay(settings.relay) {}

    // Members are initialized in this order, whatever the constructor lists. The backend is built
    // from the two before it, so they must stay ahead of it.
    std::string serviceUrl;
    HttpClient http;
    BackendClient backend;
    RelayClient relay;
};

struct OnlineSystem : System {
    // Built with default settings so that the getters have something to return before Open;
    // analytics stays empty until then.
    std::optional<Clients> clients{std::in_place, OnlineSettings{}};
    std::optional<Analytics> analytics;
    Ref<RelayListener> relayListener;

    void Run(Phase phase) override {
        // After all game code, so that no request is seen done in the frame that sent it.
        if (phase == Phase::EndOfFrame) clients->http.Pump();
        if (phase != Phase::ServiceReplies) return;
        // Stands in when the listener is unset or gone. The relay's frames are still taken and its
        // state kept current, but their callbacks do nothing.
        RelayListener nobody;
        clients->relay.Pump(relayListener ? *relayListener : nobody);
        clients->backend.Pump();
    }
};

Clients& CurrentClients() {
    return *World::Get<OnlineSystem>().clients;
}

} // namespace

namespace Online {

void Open(OnlineSettings settings) {
    while (settings.serviceUrl.ends_with('/'))
        settings.serviceUrl.pop_back();
    OnlineSystem& system = World::Get<OnlineSystem>();
    system.clients.emplace(settings);
    system.analytics.emplace(settings.dataFolder / "analytics.jsonl");
}

const std::string& ServiceUrl() {
    return CurrentClients().serviceUrl;
}

HttpClient& Http() {
    return CurrentClients().http;
}

BackendClient& Backend() {
    return CurrentClients().backend;
}

RelayClient& Relay() {
    return CurrentClients().relay;
}

void SetRelayListener(Ref<RelayListener> listener) {
    World::Get<OnlineSystem>().relayListener = listener;
}

void ReportCustomEvent(std::string_view name, const Json& parameters) {
    auto& analytics = World::Get<OnlineSystem>().analytics;
    if (analytics) analytics->ReportCustomEvent(name, parameters);
}

bool IsBusy() {
    // An open relay connection does not count.
    return Http().IsBusy() || Backend().IsBusy();
}

} // namespace Online
} // namespace engine
