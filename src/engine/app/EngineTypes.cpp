#include "engine/app/EngineTypes.h"

namespace engine {

void RegisterEngineTypes([[maybe_unused]] TypeRegistry& types) {
}

} // namespace engine
