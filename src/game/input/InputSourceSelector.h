#pragma once

#include "engine/scene/Component.h"
#include "game/input/sources/InputSource.h"

namespace Zelkova {

/// The scene's service that chooses the device to play with, afresh every second.
class InputSourceSelector : public engine::Component {
public:
    InputSourceSelector();

    /// None only before its first frame.
    IInputSource* SelectedInputSource() const { return _selectedInputSource; }

private:
    void OnCreated() override;
    void OnFirstFrame() override;
    void OnFrame() override;
    void OnLateFrame() override;

    engine::Routine KeepSelecting();
    void SelectInputSource();

    /// The most preferred first.
    std::vector<std::unique_ptr<IInputSource>> _inputSources;
    IInputSource* _selectedInputSource = nullptr;
};

} // namespace Zelkova
