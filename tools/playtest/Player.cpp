/*
 * Carries out script commands by feeding keys, pointer and view turns to the game and letting the
 * stage play frames so that they take effect. Perform hands a command to Dispatch, which picks the
 * action by its verb. Actions that wait give the stage a condition and a time limit, and throw an
 * Error that says what was found instead.
 */
#include "playtest/Player.h"

#include "engine/core/Error.h"
#include "engine/core/Text.h"
#include "engine/device/Input.h"
#include "engine/scene/Component.h"
#include "engine/scene/Scenes.h"
#include "game/battle/units/ITarget.h"
#include "playtest/Autoplay.h"
#include "playtest/Senses.h"

#include <fmt/format.h>

namespace playtest {

using namespace engine;

namespace {

/// How long to wait for something to appear, and for the view to come to rest on it.
constexpr float PatienceSeconds = 3.0f;
constexpr float AimTolerance = 0.25f;

// Goes into error messages. Labels with a hindrance are left out, so the message lists what a
// player could read.
std::string DescribeView() {
    std::vector<std::string> read;
    for (Reading& reading : ReadLabels()) {
        if (reading.hindrance.empty()) read.push_back(std::move(reading.text));
    }
    return fmt::format("the labels read \"{}\"", fmt::join(read, "\", \""));
}

/// An active object by its name, or by a path such as "SecondBoat/Squad/Leader" from one.
SceneObject* FindNamed(std::string_view name) {
    // For "SecondBoat/Squad/Leader", the object "SecondBoat" is looked up first and "Squad/Leader"
    // below it. Without a slash the whole text is the name.
    const std::size_t slash = name.find('/');
    SceneObject* const top = Scenes::FindObject(name.substr(0, slash));
    if (!top || slash == std::string_view::npos) return top;
    SceneObject* const below = top->FindChild(name.substr(slash + 1));
    return below && below->IsActiveInHierarchy() ? below : nullptr;
}

/// A unit's origin is on the ground, but a player looks at its middle.
Vec3 SightPoint(const SceneObject& object) {
    const auto* const target = object.Find<Zelkova::ITarget>();
    return (target ? target->AimCenter() : object).Position();
}

bool PointAt(const Control& control) {
    // The cursor is in place at once, but the view may need several frames, so a control in the
    // world counts as aimed at only when the remainder is small.
    if (control.isInWorld) return TurnViewOnto(control.center) < AimTolerance;
    InputFeed::PlaceCursor(Vec2(control.center));
    return true;
}

} // namespace

void Player::Perform(const Command& command) {
    try {
        Dispatch(command);
    } catch (const Error& error) {
        // Puts the command's place in the script before the message. Only an Error is caught;
        // other exceptions pass through unchanged.
        throw Error("{}: {}", command.place, error.what());
    }
}

void Player::Dispatch(const Command& command) {
    const auto& [verb, words, numbers, place] = command;
    switch (verb) {
    case Verb::Wait: return _stage.Play(numbers[0]);
    case Verb::Key: return UseKey(words[0], words[1]);
    case Verb::Look: TurnView(numbers[0], numbers[1]); return _stage.Step();
    case Verb::LookAt: return LookAt(words[0]);
    case Verb::Wheel: InputFeed::TurnWheel({0.0f, numbers[0]}); return _stage.Step();
    case Verb::Click: return Click(words[0]);
    case Verb::Autoplay: return Autoplay(_stage, numbers[0]);
    case Verb::ExpectText: return ExpectText(words[0], numbers[0]);
    case Verb::ExpectLog: return ExpectLog(words[0], numbers[0]);
    case Verb::ExpectScene: return ExpectScene(words[0], numbers[0]);
    case Verb::Screenshot: return _stage.SaveScreenshot(words[0]);
    case Verb::Census: return _stage.GetStatistics().RecordCensus(_journal);
    }
}

void Player::UseKey(const std::string& name, const std::string& action) {
    const Key key = *KeyNamed(name);
    // Every action but "up" presses the key. Only "tap" lets go of it again, so after any other
    // press it stays down until a later command releases it.
    InputFeed::SetKey(key, action != "up");
    // A frame has to pass between press and release, or the game would never see the key down.
    _stage.Step();
    if (action != "tap") return;
    InputFeed::SetKey(key, false);
    _stage.Step();
}

void Player::LookAt(const std::string& name) {
    // Each call also turns the view further. The object is looked up anew each time, as it may
    // appear, move or vanish during the wait.
    const auto isInSight = [&] {
        const SceneObject* const object = FindNamed(name);
        return object && TurnViewOnto(SightPoint(*object)) < AimTolerance;
    };
    if (!_stage.PlayUntil(isInSight, PatienceSeconds)) {
        throw Error("{}", FindNamed(name) ? "the view does not turn onto it"
                                          : "there is no such active object");
    }
    _stage.Step();
}

void Player::Click(const std::string& text) {
    // A panel that is still coming in moves from under the pointer, so the aim has to hold a while.
    constexpr int SteadyFrames = 15;
    int steadyFrames = 0;
    const auto isSteady = [&] {
        const std::optional<Control> control = FindControl(text);
        // One miss starts the count again: if the aim fails after 10 good frames, 15 more are
        // needed.
        steadyFrames = control && PointAt(*control) ? steadyFrames + 1 : 0;
        return steadyFrames == SteadyFrames;
    };
    if (!_stage.PlayUntil(isSteady, PatienceSeconds)) {
        if (FindControl(text)) throw Error("the view does not come to rest on it");
        throw Error("there is no such control; {}", DescribeView());
    }
    // The pointer or the view is still where the last PointAt left it, so the tap lands on the
    // control.
    UseKey("MouseLeft", "tap");
}

void Player::ExpectText(const std::string& text, float seconds) {
    const auto isRead = [&] {
        return std::ranges::any_of(ReadLabels(), [&](const Reading& reading) {
            return reading.hindrance.empty() && Text::Contains(reading.text, text);
        });
    };
    if (_stage.PlayUntil(isRead, seconds)) return;
    // Looks once more, to tell a text that is there but hindered from one that is not there at
    // all.
    for (const Reading& reading : ReadLabels()) {
        if (Text::Contains(reading.text, text)) {
            throw Error("\"{}\" is {}; {}", reading.text, reading.hindrance, DescribeView());
        }
    }
    throw Error("{}", DescribeView());
}

void Player::ExpectLog(const std::string& text, float seconds) {
    // A success uses the line up, so expecting the same text twice takes two lines. A line logged
    // before this command also counts if no earlier claim has gone past it.
    if (_stage.PlayUntil([&] { return _journal.Claim(text); }, seconds)) return;
    throw Error("the log ends with \"{}\"", _journal.LastLine());
}

void Player::ExpectScene(const std::string& name, float seconds) {
    if (_stage.PlayUntil([&] { return Scenes::Active().Name() == name; }, seconds)) return;
    throw Error("the scene is \"{}\"", Scenes::Active().Name());
}

} // namespace playtest
