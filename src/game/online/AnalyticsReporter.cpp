/*
 * Sends an analytics event when the scene changes, the player is killed, a scenario is abandoned
 * or the after-action report is shown. The handlers go through `ReportForScene`, which adds the
 * scene and the time since `_timeEnteredScene`, and end in the static `ReportCustomEvent`, which
 * other code can call without an instance.
 */
#include "game/online/AnalyticsReporter.h"

#include "engine/scene/Scenes.h"
#include "engine/services/Online.h"
#include "game/battle/weapons/Gun.h"
#include "game/battle/weapons/Projectile.h"
#include "game/scenario/ScenarioState.h"
#include "game/shell/Messages.h"

namespace Zelkova {

using namespace engine;

void AnalyticsReporter::ReportCustomEvent(std::string_view eventName) {
    Online::ReportCustomEvent(eventName);
}

void AnalyticsReporter::ReportCustomEvent(std::string_view eventName, Parameters parms) {
    Online::ReportCustomEvent(eventName, Json::Object(std::move(parms)));
}

void AnalyticsReporter::OnCreated() {
    // Gives the events before the first scene change a starting point.
    _timeEnteredScene = Time::Real();
    Messages::Subscribe<SceneChangingMessage>(this, &AnalyticsReporter::HandleSceneChanging);
    Messages::Subscribe<DevicePlayerKilledMessage>(this, &AnalyticsReporter::HandlePlayerKilled);
    Messages::Subscribe<AfterActionReportShownMessage>(this, &AnalyticsReporter::HandleReportShown);
    Messages::Subscribe<ScenarioAbandonedMessage>(this,
                                                  &AnalyticsReporter::HandleScenarioAbandoned);
}

void AnalyticsReporter::HandleSceneChanging(const SceneChangingMessage& message) {
    // Must come before the clock is reset, as it reports the time spent in the scene being left,
    // next to the name of the new one. Entering A at 10 and changing to B at 70 sends B with a
    // time of 60.
    ReportForScene("SceneLoad", message.NewSceneName, {{"IsScenario", message.IsScenario}});
    _timeEnteredScene = Time::Real();
}

void AnalyticsReporter::HandlePlayerKilled() const {
    // The gun is traced through the last projectile that hit the player. With no such projectile,
    // or none with a gun, the event says "unknown".
    const Projectile* const hit = Projectile::MostRecentHitDevicePlayer();
    const Gun* const gun = hit ? hit->SourceGun() : nullptr;
    ReportForScene("PlayerKilled", Scenes::Active().Name(),
                   {{"SourceGun", gun ? gun->Object().Name() : "unknown"}});
}

void AnalyticsReporter::HandleScenarioAbandoned() const {
    ReportForScene("ScenarioAbandoned", Scenes::Active().Name());
}

void AnalyticsReporter::HandleReportShown(const AfterActionReportShownMessage& message) const {
    ReportForScene("AfterActionReport", Scenes::Active().Name(),
                   {{"NumTanksInflicted", message.NumTankCasualtiesInflicted},
                    {"NumInfantryInflicted", message.NumInfantryCasualtiesInflicted},
                    {"NumVehiclesInflicted", message.NumVehicleCasualtiesInflicted},
                    {"IsVictory", message.IsVictory}});
}

void AnalyticsReporter::ReportForScene(std::string_view eventName, const std::string& scene,
                                       Parameters parms) const {
    // Inserted at the front, so the scene and time precede the event's own parameters.
    parms.insert(parms.begin(),
                 {{"Scene", scene}, {"TimeInScene", Time::Real() - _timeEnteredScene}});
    ReportCustomEvent(eventName, std::move(parms));
}

} // namespace Zelkova
