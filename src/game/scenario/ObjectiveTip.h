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
    /// Seconds after the battle's first frame: the view has come in, and the player has had a
    /// moment to look round before he is told.
    float _delay = 3.0f;
};

} // namespace Zelkova
