#pragma once

#include "engine/scene/Component.h"

#include <string>

namespace Zelkova {

/// Tells the player, soon after a battle begins, what it is to be won by and where.
class ObjectiveTip : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<ObjectiveTip>& type);

private:
    void OnFirstFrame() override;
    engine::Routine Show();

    std::string _text;
    /// Seconds after the battle's first frame: long enough for the view to have come in.
    float _delay = 2.0f;
};

} // namespace Zelkova
