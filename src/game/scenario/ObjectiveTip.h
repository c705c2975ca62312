#pragma once

#include "engine/core/Math.h"
#include "engine/scene/Component.h"

#include <string>
#include <string_view>

namespace Zelkova {

/// Tells the player, soon after a battle begins, what it is to be won by and where.
class ObjectiveTip : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<ObjectiveTip>& type);

    /// The text with "{clock}" replaced by the location's direction from the hull, as the
    /// commander calls it ("12 o'clock" dead ahead, "3 o'clock" to the right), and "{metres}" by
    /// its distance to the nearest 10 m.
    static std::string Fill(std::string_view text, const engine::SceneObject& hull,
                            engine::Vec3 location);

private:
    void OnFirstFrame() override;
    engine::Routine Show();

    std::string _text;
    /// Seconds after the battle's first frame: the view has come in, and the player has had a
    /// moment to look round before he is told.
    float _delay = 3.0f;
};

} // namespace Zelkova
