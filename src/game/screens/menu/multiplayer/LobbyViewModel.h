#pragma once

#include "game/net/NetworkManager.h"
#include "game/screens/menu/MenuScreen.h"

#include <deque>

namespace Zelkova {

struct Scenario;

/// Connects to the relay and shows how that goes. Once the room is full, the clients swap platoons;
/// the master picks the scenario and sends the set-up, and each enters as soon as it has both.
class LobbyViewModel : public MenuScreen {
public:
    static void Describe(engine::TypeBuilder<LobbyViewModel>& type);

    /// The last ten lines.
    std::string Status() const;
    engine::Color ConnectivityColor() const { return _connectivityColor; }
    void SetConnectivityColor(engine::Color color);

    void OnWillTransitionIn() override;
    void OnWillTransitionOut() override;

private:
    void HandleStatus(NetworkStatus status);
    void AddStatus(std::string_view line);
    void HandlePlatoon(const PlatoonCompositionNetworkMessage& message);
    void HandleSetUp(const InitializeScenarioNetworkMessage& message);
    void SetUpMatch();
    void Apply(const InitializeScenarioNetworkMessage& setUp);
    void EnterGame();

    std::deque<std::string_view> _statusMessages;
    engine::Color _connectivityColor = engine::Colors::White;
    /// Of the set-up applied since the relay was last reached.
    std::shared_ptr<Scenario> _scenario;
    bool _isEnteringGame = false;
};

/// Tells the player whom he is up against, a little way into the match.
class MultiplayerNotifier : public engine::Component {
    void OnFirstFrame() override;
};

} // namespace Zelkova
