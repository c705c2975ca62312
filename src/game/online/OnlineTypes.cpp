/*
 * Adds the online components and the probe's components to the type registry, in two calls because
 * the probe's types live in a namespace of their own.
 */
#include "engine/scene/reflection/TypeRegistry.h"
#include "game/GameTypes.h"
#include "game/online/AnalyticsReporter.h"
#include "game/online/AuthenticationManager.h"
#include "game/online/GameBackend.h"

namespace Zelkova {

void RegisterOnlineTypes(engine::TypeRegistry& types) {
    types.Add<AnalyticsReporter, AuthenticationManager, GameBackendActivator, GameBackendManager,
              ProbeActivator>();

    using namespace Corvid::Probe;
    types.Add<ProbeHost, ProbeLogger, ProbeNetworkNode, RoutineRunner, StatsBroadcaster>();
}

} // namespace Zelkova
