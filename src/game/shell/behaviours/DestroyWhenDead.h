#pragma once

#include "engine/scene/Component.h"

namespace Zelkova {

/// Its object goes when the soldier above it dies.
class DestroyWhenDead : public engine::Component {
public:
    void HandleDeath() { Destroy(Object()); }
};

} // namespace Zelkova
