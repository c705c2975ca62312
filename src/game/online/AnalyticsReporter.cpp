#include "game/online/AnalyticsReporter.h"

#include "engine/scene/Scenes.h"
#include "engine/services/Online.h"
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
    _timeEnteredScene = Time::Real();
    Messages::Subscribe<SceneChangingMessage>(this, &AnalyticsReporter::HandleSceneChanging);
    Messages::Subscribe<AfterActionReportShownMessage>(this, &AnalyticsReporter::HandleReportShown);
}

void AnalyticsReporter::HandleSceneChanging(const SceneChangingMessage& message) {
    ReportForScene("SceneLoad", message.NewSceneName, {{"IsScenario", message.IsScenario}});
    _timeEnteredScene = Time::Real();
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
    parms.insert(parms.begin(),
                 {{"Scene", scene}, {"TimeInScene", Time::Real() - _timeEnteredScene}});
    ReportCustomEvent(eventName, std::move(parms));
}

} // namespace Zelkova
