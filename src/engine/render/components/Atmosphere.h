#pragma once

#include "engine/render/Lighting.h"
#include "engine/scene/Component.h"

namespace engine {

/// Gives a scene its weather. Of several, the one activated last counts.
class Atmosphere : public Component, public Weather {
public:
    static void Describe(TypeBuilder<Atmosphere>& type);

    /// The default weather when there is no atmosphere.
    static Weather Current();

private:
    void OnSettingsRead(const Json& settings) override;
    void OnActivated() override;
    void OnDeactivated() override;
};

} // namespace engine
