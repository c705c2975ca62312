#pragma once

#include "engine/scene/Component.h"

namespace engine {

/// The player's ears; it belongs on the main camera. Of several, the one activated last hears.
/// Without any, only sources that are not spatial are heard.
class AudioListener : public Component {
private:
    void OnActivated() override;
};

} // namespace engine
