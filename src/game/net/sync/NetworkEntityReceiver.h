#pragma once

#include "engine/scene/Component.h"

#include <array>

namespace Zelkova {

class NetworkEntity;

/// The scene's service that hands each received message about a unit to that unit's entity. One for
/// an unknown unit is dropped. Its handlers go with it, whatever the game mode is by then.
class NetworkEntityReceiver : public engine::Component {
public:
    /// Replaces an entity with the same id.
    void Register(NetworkEntity& entity);

private:
    void OnCreated() override;
    void OnFirstFrame() override;

    template <class... Messages>
    void Listen();
    template <class Message>
    void Deliver(const Message& message);

    std::array<engine::Ref<NetworkEntity>, 256> _entitiesByNetworkId;
};

} // namespace Zelkova
