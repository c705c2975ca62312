/*
 * Finds or creates the single application object and equips it with its services. `Instance` and
 * `OnCreated` both lead to `Init`, whichever comes first, and a flag lets only the first call do
 * the work.
 */
#include "game/velagui/VelaApplication.h"

#include "engine/scene/Scenes.h"
#include "engine/scene/content/Assets.h"
#include "game/velagui/application/Activator.h"
#include "game/velagui/application/SegueManager.h"
#include "game/velagui/application/Toaster.h"
#include "game/velagui/application/VelaInput.h"

namespace Zelkova {
namespace {

engine::Routine UnloadResources() {
    co_await engine::NextFrame();
    engine::Assets::ReleaseUnused();
}

} // namespace

VelaApplication& VelaApplication::Instance() {
    if (_instance) return *_instance;
    _instance = engine::FindInScenes<VelaApplication>();
    if (!_instance)
        _instance = &engine::SceneObject::Create("VelaApplication").Add<VelaApplication>();
    // An object found in a scene may not have had `OnCreated` called yet, and its services must
    // exist before anyone gets it.
    _instance->Init();
    return *_instance;
}

void VelaApplication::ScheduleUnloadResources() {
    Instance().StartApplicationRoutine(UnloadResources());
}

void VelaApplication::Init() {
    if (std::exchange(_isInitialized, true)) return;
    // A service already on the object is kept, and only a lacking one is added.
    _activator = &Object().FindOrAdd<Zelkova::Activator>();
    _toaster = &Object().FindOrAdd<Zelkova::Toaster>();
    _segueManager = &Object().FindOrAdd<Zelkova::SegueManager>();
    _input = &Object().FindOrAdd<VelaInput>();
    engine::Scenes::KeepAcrossLoads(Object());
}

void VelaApplication::OnCreated() {
    _instance = this;
    Init();
}

} // namespace Zelkova
