#pragma once

#include "apps/launch/CommandLine.h"
#include "engine/scene/World.h"
#include "server/LocalServers.h"

namespace Zelkova {

/// One run of the game, with its first scene loaded and ready for its first frame. It has no window
/// and no sound; whoever makes it steps the world.
class GameSession {
public:
    /// Throws an `Error` when the scene cannot be loaded.
    explicit GameSession(const LaunchOptions& options);

private:
    // Declared before the world, whose clients talk to them to the last.
    std::optional<server::LocalService> _localService;
    std::optional<server::LocalRelay> _localRelay;
    engine::World _world;
};

} // namespace Zelkova
