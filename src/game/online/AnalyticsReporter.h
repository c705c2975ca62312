#pragma once

#include "engine/core/Json.h"
#include "engine/scene/Component.h"

namespace Zelkova {

struct AfterActionReportShownMessage;
struct SceneChangingMessage;

/// Turns the milestones of a scene into analytics events, and sends everyone else's.
class AnalyticsReporter : public engine::Component {
public:
    using Parameters = std::vector<engine::Json::Member>;

    static void ReportCustomEvent(std::string_view eventName);
    static void ReportCustomEvent(std::string_view eventName, Parameters parms);

private:
    void OnCreated() override;
    void HandleSceneChanging(const SceneChangingMessage& message);
    void HandlePlayerKilled() const;
    void HandleScenarioAbandoned() const;
    void HandleReportShown(const AfterActionReportShownMessage& message) const;
    /// Puts the scene's name and the time spent in it before `parms`.
    void ReportForScene(std::string_view eventName, const std::string& scene,
                        Parameters parms = {}) const;

    float _timeEnteredScene = 0.0f;
};

} // namespace Zelkova
