/*
 * Pushes hand-made SDL events into the real queue and checks which of them reach the game. Each
 * event carries a window's number; PumpWindowEvents is told which window is the game's, passes
 * that window's events on to InputFeed and reports a request to close. As keys show only after
 * InputFeed::BeginFrame, the tests push, pump, begin a frame and then look.
 */
#include "engine/device/WindowEvents.h"
#include "engine/device/Input.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>

namespace engine {
namespace {

/// The game's window and another one of the same process, such as a headset's runtime opens, on
/// SDL's display-less driver.
class WindowEventsTest : public testing::Test {
protected:
    void SetUp() override {
        // SDL reads this variable while it starts its video part, so it must be set first.
        setenv("SDL_VIDEODRIVER", "offscreen", true);
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
        game = SDL_CreateWindow("", 0, 0, 320, 180, SDL_WINDOW_HIDDEN);
        other = SDL_CreateWindow("", 0, 0, 640, 1080, SDL_WINDOW_HIDDEN);
        ASSERT_TRUE(game && other) << SDL_GetError();
        // Creating windows queues events of its own. They are drained here, and the reset then
        // wipes what they left in the input state, so each test starts from an empty queue.
        PumpWindowEvents(game);
        InputFeed::Reset();
    }

    void TearDown() override {
        InputFeed::Reset();
        for (SDL_Window* window : {game, other}) {
            // TearDown also runs when SetUp stopped at a failed assertion, with one or both
            // windows still null.
            if (window) SDL_DestroyWindow(window);
        }
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }

    // SDL copies the event into its queue, so a pointer to the parameter is enough. A result of 0
    // would mean that a filter dropped it.
    static void Push(SDL_Event event) { ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError(); }

    static SDL_Event KeyEvent(SDL_Window* window, Uint32 type) {
        // Fields not named here are zero, which leaves the key without modifiers or repeats.
        SDL_Event event{.key = {.type = type, .windowID = SDL_GetWindowID(window)}};
        event.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
        event.key.keysym.scancode = SDL_SCANCODE_W;
        return event;
    }

    static SDL_Event WindowEvent(SDL_Window* window, SDL_WindowEventID what) {
        return {.window = {.type = SDL_WINDOWEVENT,
                           .windowID = SDL_GetWindowID(window),
                           .event = static_cast<Uint8>(what)}};
    }

    static SDL_Event Click(SDL_Window* window) {
        return {.button = {.type = SDL_MOUSEBUTTONDOWN,
                           .windowID = SDL_GetWindowID(window),
                           .button = SDL_BUTTON_LEFT,
                           .state = SDL_PRESSED}};
    }

    SDL_Window* game = nullptr;
    SDL_Window* other = nullptr;
};

TEST_F(WindowEventsTest, TheGameHearsOnlyItsOwnWindow) {
    const Vec2 screen = Input::ScreenSize();
    Push(KeyEvent(other, SDL_KEYDOWN));
    Push(Click(other));
    Push(WindowEvent(other, SDL_WINDOWEVENT_SHOWN));
    PumpWindowEvents(game);
    InputFeed::BeginFrame();
    EXPECT_FALSE(Input::State(Key::W).isHeld);
    EXPECT_FALSE(Input::State(Key::MouseLeft).isHeld);
    // The size is as it was before, not the other window's 640 by 1080.
    EXPECT_EQ(Input::ScreenSize(), screen);

    Push(KeyEvent(game, SDL_KEYDOWN));
    Push(Click(game));
    Push(WindowEvent(game, SDL_WINDOWEVENT_SHOWN));
    PumpWindowEvents(game);
    InputFeed::BeginFrame();
    EXPECT_TRUE(Input::State(Key::W).isHeld);
    EXPECT_TRUE(Input::State(Key::MouseLeft).isHeld);
    // The shown event of the game's own window is what brings in its size.
    EXPECT_EQ(Input::ScreenSize(), Vec2(320, 180));

    // Another window's key going up, or its losing the focus, lets go of none of the game's keys.
    Push(KeyEvent(other, SDL_KEYUP));
    Push(WindowEvent(other, SDL_WINDOWEVENT_FOCUS_LOST));
    PumpWindowEvents(game);
    InputFeed::BeginFrame();
    // W went down through the game's window, so only that window's events may let it go.
    EXPECT_TRUE(Input::State(Key::W).isHeld);

    Push(KeyEvent(game, SDL_KEYUP));
    PumpWindowEvents(game);
    InputFeed::BeginFrame();
    EXPECT_TRUE(Input::State(Key::W).wentUp);
}

TEST_F(WindowEventsTest, AKeyOfNoWindowAndAQuitAreHeard) {
    SDL_Event key = KeyEvent(game, SDL_KEYDOWN);
    // SDL gives the number 0 to a key event when no window has the keyboard focus. Such a key must
    // not be taken for another window's.
    key.key.windowID = 0;
    Push(key);
    Push({.quit = {.type = SDL_QUIT}});
    // One call empties the queue: the key pushed ahead of the quit is handled as well as the quit
    // itself.
    EXPECT_TRUE(PumpWindowEvents(game).isCloseRequested);
    InputFeed::BeginFrame();
    EXPECT_TRUE(Input::State(Key::W).isHeld);
}

// SDL says quit only as the last window of the process closes, so with another one open the game's
// own close is all that comes.
TEST_F(WindowEventsTest, ClosingTheGamesWindowIsHeardWhileAnotherIsOpen) {
    Push(WindowEvent(other, SDL_WINDOWEVENT_CLOSE));
    // Pumping between the two events shows that the other window's close was consumed without
    // effect, so the request below can only come from the game's.
    EXPECT_FALSE(PumpWindowEvents(game).isCloseRequested);
    Push(WindowEvent(game, SDL_WINDOWEVENT_CLOSE));
    EXPECT_TRUE(PumpWindowEvents(game).isCloseRequested);
}

} // namespace
} // namespace engine
