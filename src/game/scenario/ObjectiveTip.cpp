/*
 * Shows one tip some seconds into the battle. The first frame starts the `Show` routine, which
 * waits, then looks up the tips service, the player's unit and the victory location, and lets
 * `Fill` put direction and distance into the text. The lookups come after the wait because the
 * scene may change during it.
 */
#include "game/scenario/ObjectiveTip.h"

#include "engine/scene/SceneObject.h"
#include "engine/scene/Services.h"
#include "engine/scene/reflection/TypeBuilder.h"
#include "game/battle/units/Unit.h"
#include "game/scenario/VictoryLocation.h"
#include "game/shell/TipsManager.h"
#include "game/shell/utilities/Yielders.h"

#include <cmath>
#include <fmt/format.h>

namespace Zelkova {

using namespace engine;

void ObjectiveTip::Describe(TypeBuilder<ObjectiveTip>& type) {
    type.Setting("_text", &ObjectiveTip::_text).Setting("_delay", &ObjectiveTip::_delay);
}

void ObjectiveTip::OnFirstFrame() {
    if (!_text.empty()) StartRoutine(Show());
}

namespace {

void ReplaceAll(std::string& text, std::string_view name, std::string_view value) {
    // The search resumes behind the inserted value, so a value that contained the name could not
    // cause an endless loop.
    for (auto at = text.find(name); at != std::string::npos;
         at = text.find(name, at + value.size())) {
        text.replace(at, name.size(), value);
    }
}

} // namespace

std::string ObjectiveTip::Fill(std::string_view text, const SceneObject& hull, Vec3 location) {
    const Vec3 local = Flat(hull.DirectionToLocal(location - hull.Position()));
    // With the rightward part as the first argument, the angle is 0 dead ahead and grows
    // clockwise, from -180 to 180 degrees.
    const float clockwise =
        std::atan2(Dot(local, Axis::Right), Dot(local, Axis::Forward)) * RadToDeg;
    // Hours lie 30 degrees apart and run from 1 to 12, hence the shift by 11 before the remainder
    // and the 1 added after it: 0 degrees gives 12, 90 gives 3 and -90 gives 9.
    const int hour = ((RoundToInt(clockwise / 30.0f) + 11) % 12 + 12) % 12 + 1;
    const int metres = RoundToInt(Length(Flat(location - hull.Position())) / 10.0f) * 10;
    std::string filled(text);
    ReplaceAll(filled, "{clock}", fmt::format("{} o'clock", hour));
    ReplaceAll(filled, "{metres}", fmt::format("{} m", metres));
    return filled;
}

Routine ObjectiveTip::Show() {
    co_await Yielders::WaitSeconds(_delay);
    auto* const tips = Services::Find<TipsManager>();
    if (!tips) co_return;
    const Unit* const player = Unit::DevicePlayerUnit();
    const auto& locations = VictoryLocation::Instances();
    // Without the tank or a single place to name, the words that need them are left out.
    if (player && locations.size() == 1) {
        tips->ShowUnconditionalTip(
            Fill(_text, player->Object(), locations.front()->Object().Position()));
    } else if (_text.find('{') == std::string::npos) {
        tips->ShowUnconditionalTip(_text);
    }
}

} // namespace Zelkova
