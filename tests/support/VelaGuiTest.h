#pragma once

#include "engine/app/EngineTypes.h"
#include "game/GameTypes.h"
#include "support/WorldTest.h"

namespace support {

/// A `WorldTest` that knows every class of the engine and of the interface framework, but none of
/// the battle's.
class VelaGuiTest : public WorldTest {
protected:
    VelaGuiTest() {
        engine::RegisterEngineTypes(Types());
        Zelkova::RegisterVelaGuiTypes(Types());
    }
};

} // namespace support
