/*
 * Shows tips by raising a message with their text, and remembers which one-time tips the player
 * has acknowledged. _currentTip links the two halves: showing a tip sets it, and AcknowledgeTip
 * reads it to choose the key to store.
 */
#include "game/shell/TipsManager.h"

#include "engine/scene/reflection/EnumNames.h"
#include "game/shell/LocalStorage.h"
#include "game/shell/utilities/Yielders.h"

namespace Zelkova {

using namespace engine;

namespace {

std::string ShownKey(TipsManager::Tip tip) {
    // ShootWhileMoving gives "ShootWhileMovingShown". The key is built from the enumerator's name,
    // so renaming one loses the record of its tip.
    return std::string(EnumName(tip)) + "Shown";
}

} // namespace

std::string_view TipsManager::GetText(Tip tip) {
    if (tip == Tip::ShootWhileMoving) return "Your gunner shoots poorly while the tank is moving!";
    return "Watch out!";
}

void TipsManager::ResetOneTimeTips() {
    for (const Tip tip : {Tip::Custom, Tip::ShootWhileMoving}) {
        LocalStorage::DeleteKey(ShownKey(tip));
    }
}

void TipsManager::ShowOneTimeTip(Tip tip, float delay) {
    // The stored key blocks a tip acknowledged earlier, even in a previous run; the set blocks a
    // repeat while this manager lives, acknowledged or not.
    if (LocalStorage::HasKey(ShownKey(tip)) || !_presentedTips.insert(tip).second) return;
    _currentTip = tip;
    StartRoutine(ShowAfter(tip, delay));
}

void TipsManager::ShowUnconditionalTip(std::string tipText) {
    _currentTip = Tip::Custom;
    Show(std::move(tipText));
}

void TipsManager::AcknowledgeTip() {
    // Custom tips leave no record, so they can be shown any number of times.
    if (_currentTip != Tip::Custom) LocalStorage::SetInt(ShownKey(_currentTip), 1);
}

void TipsManager::OnFirstFrame() {
    Services::Register(this);
}

Routine TipsManager::ShowAfter(Tip tip, float delay) {
    // A delay of zero or less skips the wait and shows the tip straight away.
    if (delay > 0.0f) co_await Yielders::WaitSeconds(delay);
    Show(std::string(GetText(tip)));
}

void TipsManager::Show(std::string tipText) {
    _message.TipText = std::move(tipText);
    Messages::Raise(_message);
}

} // namespace Zelkova
