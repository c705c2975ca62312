#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/content/Template.h"

namespace Zelkova {

class Airplane;

/// Sends sorties of `Airplane`s at its own position, which should be high above the ground: they
/// come in from half as high again.
class AirSupport : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<AirSupport>& type);

private:
    void OnFirstFrame() override;

    void CreatePlanes();
    engine::Routine SendSorties();
    bool AnyPlanesActive() const;
    engine::Vec3 PickApproach() const;
    void SpawnSortie();

    /// The first is always sent.
    int _numberOfRuns = 0;
    int _planesPerSortie = 0;
    engine::TemplatePtr _planeTemplate;
    float _secondsToFirstRun = 0.0f;
    float _secondsBetweenRuns = 0.0f;
    bool _firstRunOverPlayer = false;
    float _spawnDistance = 1500.0f;

    std::vector<engine::Ref<Airplane>> _planes;
    int _numRunsSpawned = 0;
};

} // namespace Zelkova
