/*
 * Splits the text at its first colon into a host and an optional port, keeping the default port if
 * there is no colon.
 */
#include "engine/services/RelayAddress.h"

#include <charconv>

namespace engine {

std::optional<RelayAddress> RelayAddress::Parse(std::string_view text) {
    const std::size_t colon = text.find(':');
    RelayAddress address{.host = std::string(text.substr(0, colon))};
    if (address.host.empty()) return std::nullopt;
    if (colon == std::string_view::npos) return address;

    const char* last = text.data() + text.size();
    const auto [end, error] = std::from_chars(text.data() + colon + 1, last, address.port);
    // Rejects "host:", "host:80x", "host:0" and "host:70000", which does not fit 16 bits.
    if (error != std::errc{} || end != last || address.port == 0) return std::nullopt;
    return address;
}

} // namespace engine
