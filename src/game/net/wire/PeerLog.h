#pragma once

#include "engine/core/Log.h"

/// Lines about what the other client sent. A broken or hostile peer can repeat one fault thousands
/// of times a second, so each kind of line is logged the first few times and then counted, and
/// `Summarize` logs the count: at the end of each connection.
namespace Zelkova::PeerLog {

/// Of each kind, before the rest are counted.
inline constexpr int LoggedRepeats = 3;

/// The format names the kind.
void Write(engine::Log::Level level, fmt::string_view format, fmt::format_args arguments);

template <class... Args>
void Warning(fmt::format_string<Args...> format, Args&&... arguments) {
    PeerLog::Write(engine::Log::Level::Warning, format, fmt::make_format_args(arguments...));
}

template <class... Args>
void Error(fmt::format_string<Args...> format, Args&&... arguments) {
    PeerLog::Write(engine::Log::Level::Error, format, fmt::make_format_args(arguments...));
}

/// Logs one line for each kind that went past its first few, and starts counting afresh.
void Summarize();

} // namespace Zelkova::PeerLog
