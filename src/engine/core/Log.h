#pragma once

#include <fmt/core.h>

#include <functional>
#include <string>
#include <string_view>

/// The program's log: one line a message, on standard error. Safe to use from any thread.
namespace engine::Log {

enum class Level { Info, Warning, Error };

void Write(Level level, std::string_view line);
void Write(Level level, fmt::string_view format, fmt::format_args arguments);

template <class... Args>
void Info(fmt::format_string<Args...> format, Args&&... arguments) {
    Write(Level::Info, format, fmt::make_format_args(arguments...));
}

template <class... Args>
void Warning(fmt::format_string<Args...> format, Args&&... arguments) {
    Write(Level::Warning, format, fmt::make_format_args(arguments...));
}

template <class... Args>
void Error(fmt::format_string<Args...> format, Args&&... arguments) {
    Write(Level::Error, format, fmt::make_format_args(arguments...));
}

/// The calls that led here, innermost first.
std::string StackTrace();

/// Hears every line for as long as it lives.
class Listener {
public:
    using Callback = std::function<void(Level, std::string_view)>;

    explicit Listener(Callback callback);
    ~Listener();
    Listener(const Listener&) = delete;
    Listener& operator=(const Listener&) = delete;

private:
    Callback _callback;
};

} // namespace engine::Log
