#pragma once

#include "playtest/Journal.h"
#include "playtest/Script.h"
#include "playtest/Stage.h"

namespace playtest {

/// Carries out a script's commands.
class Player {
public:
    Player(Stage& stage, Journal& journal) : _stage(stage), _journal(journal) {}

    /// Throws an `Error` that names the line and what was seen instead.
    void Perform(const Command& command);

private:
    void Dispatch(const Command& command);
    void UseKey(const std::string& name, const std::string& action);
    void LookAt(const std::string& name);
    void Click(const std::string& text);
    void ExpectText(const std::string& text, float seconds);
    void ExpectLog(const std::string& text, float seconds);
    void ExpectScene(const std::string& name, float seconds);

    Stage& _stage;
    Journal& _journal;
};

} // namespace playtest
