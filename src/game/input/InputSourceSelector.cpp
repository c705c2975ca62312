/*
 * Owns one instance of each input source and lets the first connected one drive the game. A
 * routine repeats the choice about once a second, and the frame callbacks are passed to the chosen
 * source alone.
 */
#include "game/input/InputSourceSelector.h"

#include "engine/core/Log.h"
#include "engine/core/Text.h"
#include "engine/scene/Services.h"
#include "engine/scene/reflection/TypeInfo.h"
#include "game/input/sources/DaydreamInputSource.h"
#include "game/input/sources/DesktopInputSource.h"
#include "game/shell/utilities/Yielders.h"

namespace Zelkova {

using namespace engine;

namespace {

constexpr float SelectionSeconds = 1.0f;

// The order of the type arguments becomes the order of preference.
template <class... Sources>
std::vector<std::unique_ptr<IInputSource>> MakeSources() {
    std::vector<std::unique_ptr<IInputSource>> sources;
    (sources.push_back(std::make_unique<Sources>()), ...);
    return sources;
}

} // namespace

InputSourceSelector::InputSourceSelector()
    : _inputSources(
          MakeSources<DaydreamInputSource, GearVrControllerInputSource, GamepadInputSource,
                      GearVrHmdInputSource, OculusTouchInputSource, ViveControllerInputSource,
                      TouchscreenInputSource, DesktopInputSource>()) {}

void InputSourceSelector::OnCreated() {
    Services::Register(this);
}

void InputSourceSelector::OnFirstFrame() {
    StartRoutine(KeepSelecting());
}

void InputSourceSelector::OnFrame() {
    if (_selectedInputSource) _selectedInputSource->OnFrame();
}

void InputSourceSelector::OnLateFrame() {
    if (_selectedInputSource) _selectedInputSource->OnLateFrame();
}

Routine InputSourceSelector::KeepSelecting() {
    for (;;) {
        SelectInputSource();
        co_await Yielders::WaitSeconds(SelectionSeconds);
    }
}

void InputSourceSelector::SelectInputSource() {
    // The search starts from the front each time, so a preferred device that connects later takes
    // over at the next round.
    const auto connected = std::ranges::find_if(_inputSources, &IInputSource::IsConnected);
    // With nothing connected the previous choice stays. An unchanged choice returns here too, so
    // the log records changes only.
    if (connected == _inputSources.end() || connected->get() == _selectedInputSource) return;
    // This plain pointer stays valid because the list that owns the sources is not altered after
    // construction.
    _selectedInputSource = connected->get();
    Log::Info("Selected input source [{}] with pointer support [{}]",
              ClassName(typeid(*_selectedInputSource)),
              Text::FromBool(_selectedInputSource->SupportsReticlePointer()));
}

} // namespace Zelkova
