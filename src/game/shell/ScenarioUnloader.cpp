#include "game/shell/ScenarioUnloader.h"

#include "engine/scene/Scenes.h"
#include "engine/scene/content/Assets.h"

namespace Zelkova {

using namespace engine;

namespace {

Routine UnloadAndGoHome() {
    // The old scene's components hold their assets until its last frame has ended.
    co_await NextFrame();
    Assets::ReleaseUnused();
    Scenes::Load(0);
}

} // namespace

void ScenarioUnloader::OnFirstFrame() {
    StartRoutine(UnloadAndGoHome());
}

} // namespace Zelkova
