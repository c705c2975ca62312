#pragma once

#include "engine/scene/Component.h"

namespace Zelkova {

/// The stop on every way home: with the battle gone, it frees the assets that nothing holds.
class ScenarioUnloader : public engine::Component {
    void OnFirstFrame() override;
};

} // namespace Zelkova
