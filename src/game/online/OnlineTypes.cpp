#include "engine/scene/reflection/TypeRegistry.h"
#include "game/GameTypes.h"
#include "game/online/AnalyticsReporter.h"

namespace Zelkova {

void RegisterOnlineTypes(engine::TypeRegistry& types) {
    types.Add<AnalyticsReporter>();
}

} // namespace Zelkova
