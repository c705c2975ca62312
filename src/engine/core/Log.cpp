/*
 * Writes each line to stderr and passes it to the registered listeners, all under one mutex. A
 * `Listener` registers the address of its own callback for as long as it lives. The mutex is not
 * recursive, so a callback must not log or create or destroy a listener.
 */
#include "engine/core/Log.h"

#include <execinfo.h>

#include <array>
#include <cstdio>
#include <memory>
#include <mutex>
#include <vector>

namespace engine::Log {
namespace {

std::mutex mutex;
std::vector<const Listener::Callback*> listeners;

std::string_view Prefix(Level level) {
    switch (level) {
    case Level::Warning: return "warning: ";
    case Level::Error: return "error: ";
    default: return "";
    }
}

} // namespace

void Write(Level level, std::string_view line) {
    // Joined up front so that one `fwrite` puts out the whole line.
    const std::string text = fmt::format("{}{}\n", Prefix(level), line);
    const std::scoped_lock lock(mutex);
    std::fwrite(text.data(), 1, text.size(), stderr);
    for (const Listener::Callback* listener : listeners) {
        (*listener)(level, line);
    }
}

void Write(Level level, fmt::string_view format, fmt::format_args arguments) {
    Write(level, fmt::vformat(format, arguments));
}

std::string StackTrace() {
    std::array<void*, 32> frames{};
    const int count = backtrace(frames.data(), frames.size());
    // The names come in a single allocation, so one `free` releases them all.
    const std::unique_ptr<char*[], decltype(&std::free)> names(
        backtrace_symbols(frames.data(), count), std::free);
    std::string trace;
    // Starts at 1 to leave out this function's own frame. Without names the trace is empty.
    for (int index = 1; names && index < count; ++index) {
        trace += fmt::format("\n    {}", names[index]);
    }
    return trace;
}

Listener::Listener(Callback callback) : _callback(std::move(callback)) {
    const std::scoped_lock lock(mutex);
    listeners.push_back(&_callback);
}

Listener::~Listener() {
    // Waits for a `Write` in progress, so the callback is not destroyed while it runs on another
    // thread.
    const std::scoped_lock lock(mutex);
    std::erase(listeners, &_callback);
}

} // namespace engine::Log
