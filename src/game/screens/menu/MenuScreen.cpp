/*
 * Moves between menu screens: Open records the opener in the new screen before the transition, and
 * Dismiss uses that record to go back.
 */
#include "game/screens/menu/MenuScreen.h"

#include "engine/scene/reflection/TypeBuilder.h"

namespace Zelkova {

void MenuScreen::Describe(engine::TypeBuilder<MenuScreen>& type) {
    type.Extends<ViewModel>()
        .Property("ShownFrom", &MenuScreen::ShownFrom, &MenuScreen::SetShownFrom)
        .Method("Dismiss", &MenuScreen::Dismiss);
}

void MenuScreen::Dismiss() {
    if (_shownFrom) TransitionTo(_shownFrom, true);
}

void MenuScreen::Open(MenuScreen* screen) {
    if (!screen) return;
    screen->SetShownFrom(this);
    TransitionTo(screen);
}

} // namespace Zelkova
