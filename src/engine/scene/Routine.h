#pragma once

#include <coroutine>
#include <functional>
#include <memory>
#include <utility>

namespace engine {

struct RoutineRun;

/// Timed behaviour, written as a coroutine and begun with `Component::StartRoutine`. It can
/// `co_await` `NextFrame()`, `Seconds(s)`, `Until(condition)`, `While(condition)`, a
/// `RoutineHandle`, or another `Routine`, which then runs as a part of this one.
///
/// Take parameters by value (`Ref`s for objects), never write a routine as a capturing lambda, and
/// expect anything but the host to be gone after a wait.
class [[nodiscard]] Routine {
public:
    struct promise_type;
    using Coroutine = std::coroutine_handle<promise_type>;

    /// Hands control back to the routine that awaited this one, if any.
    struct ReturnToCaller : std::suspend_always {
        std::coroutine_handle<> await_suspend(Coroutine finished) noexcept;
    };

    struct promise_type {
        RoutineRun* run = nullptr;
        Coroutine caller;

        Routine get_return_object() { return Routine(Coroutine::from_promise(*this)); }
        std::suspend_always initial_suspend() { return {}; }
        ReturnToCaller final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };

    Routine() = default;
    Routine(Routine&& other) noexcept : _coroutine(std::exchange(other._coroutine, {})) {}
    Routine& operator=(Routine&& other) noexcept;
    ~Routine();

    bool await_ready() const { return !_coroutine; }
    std::coroutine_handle<> await_suspend(Coroutine caller);
    void await_resume() const {}

private:
    friend class RoutineScheduler;

    explicit Routine(Coroutine coroutine) : _coroutine(coroutine) {}

    Coroutine _coroutine;
};

/// Waits for that much game time, and at least until the next frame.
class Seconds {
public:
    explicit Seconds(float duration) : _duration(duration) {}

    float Duration() const { return _duration; }

    bool await_ready() const { return false; }
    void await_suspend(Routine::Coroutine waiting) const;
    void await_resume() const {}

private:
    float _duration;
};

inline Seconds NextFrame() {
    return Seconds(0.0f);
}

/// Tests `condition` at once and then once a frame, and goes on when it holds. The lambda may
/// capture the routine's own variables, and must do so by reference (`[&]`).
class Until {
public:
    template <class Condition>
    explicit Until(Condition condition) : _condition(condition) {
        // GCC 12 destroys the captures of a lambda inside a co_await expression twice.
        static_assert(std::is_trivially_destructible_v<Condition>, "capture by reference");
    }

    bool await_ready() const { return false; }
    bool await_suspend(Routine::Coroutine waiting);
    void await_resume() const {}

private:
    std::function<bool()> _condition;
};

template <class Condition>
Until While(Condition condition) {
    return Until([condition] { return !condition(); });
}

/// A routine that was started. Awaiting it waits until it has ended, however it ends.
class RoutineHandle {
public:
    RoutineHandle() = default;
    explicit RoutineHandle(std::weak_ptr<RoutineRun> run) : _run(std::move(run)) {}

    bool IsRunning() const;
    /// A routine that stops itself goes on to its next wait and ends there.
    void Stop() const;

    bool await_ready() const { return false; }
    bool await_suspend(Routine::Coroutine waiting) const;
    void await_resume() const {}

private:
    std::weak_ptr<RoutineRun> _run;
};

} // namespace engine
