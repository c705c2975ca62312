#pragma once

#include "engine/app/EngineTypes.h"
#include "game/GameTypes.h"
#include "support/WorldTest.h"

namespace support {

/// A `WorldTest` that knows every class of the engine and the game. A scene that needs the game's
/// services gets them from a root object with "Bootstrap".
class GameTest : public WorldTest {
protected:
    GameTest() {
        engine::RegisterEngineTypes(Types());
        Zelkova::RegisterGameTypes(Types());
    }
};

} // namespace support
