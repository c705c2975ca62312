#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/content/Template.h"
#include "game/battle/Common.h"

#include <optional>

namespace Zelkova {

/// An artillery barrage on the box or sphere collider of its object. Each shell falls when its
/// incoming sound has ended, and spares neither side.
class FireMission : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<FireMission>& type);

private:
    void OnFirstFrame() override;

    engine::Routine Barrage();
    std::optional<engine::Vec3> PickTarget() const;
    void DropShell(engine::Vec3 target) const;

    engine::TemplatePtr _projectileTemplate;
    float _startDelay = 0.0f;
    float _numRounds = 0.0f;
    float _separationTime = 0.0f;
    engine::Ref<engine::AudioSource> _incomingSound;
    float _incomingHeight = 100.0f;
};

} // namespace Zelkova
