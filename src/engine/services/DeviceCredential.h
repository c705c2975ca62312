#pragma once

#include <optional>
#include <string_view>

namespace engine {

/// The two halves of what a device shows the backend with every request: "<id>.<secret>".
struct DeviceCredential {
    static constexpr std::size_t IdDigits = 32;
    static constexpr std::size_t SecretDigits = 64;

    std::string_view id;
    std::string_view secret;

    /// The result points into `text`.
    static std::optional<DeviceCredential> Parse(std::string_view text) {
        if (text.size() != IdDigits + 1 + SecretDigits || text[IdDigits] != '.')
            return std::nullopt;
        const DeviceCredential parts{text.substr(0, IdDigits), text.substr(IdDigits + 1)};
        if (!IsHex(parts.id) || !IsHex(parts.secret)) return std::nullopt;
        return parts;
    }

private:
    static bool IsHex(std::string_view text) {
        return text.find_first_not_of("0123456789abcdef") == std::string_view::npos;
    }
};

} // namespace engine
