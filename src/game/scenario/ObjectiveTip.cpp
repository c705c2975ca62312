#include "game/scenario/ObjectiveTip.h"

#include "engine/scene/Services.h"
#include "engine/scene/reflection/TypeBuilder.h"
#include "game/shell/TipsManager.h"
#include "game/shell/utilities/Yielders.h"

namespace Zelkova {

using namespace engine;

void ObjectiveTip::Describe(TypeBuilder<ObjectiveTip>& type) {
    type.Setting("_text", &ObjectiveTip::_text).Setting("_delay", &ObjectiveTip::_delay);
}

void ObjectiveTip::OnFirstFrame() {
    if (!_text.empty()) StartRoutine(Show());
}

Routine ObjectiveTip::Show() {
    co_await Yielders::WaitSeconds(_delay);
    if (auto* const tips = Services::Find<TipsManager>()) tips->ShowUnconditionalTip(_text);
}

} // namespace Zelkova
