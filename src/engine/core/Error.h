#pragma once

#include <fmt/core.h>

#include <stdexcept>

namespace engine {

/// A failure that is not the program's fault: a bad file, option or machine. Its text is one line
/// that tells a person what is wrong and where.
class Error : public std::runtime_error {
public:
    template <class... Args>
    explicit Error(fmt::format_string<Args...> format, Args&&... arguments)
        : std::runtime_error(fmt::vformat(format, fmt::make_format_args(arguments...))) {}
};

} // namespace engine
