#pragma once

#include "engine/services/RelayProtocol.h"

#include <optional>

namespace engine {

/// Where a relay listens. The default is the one that copies of the game on one machine share.
struct RelayAddress {
    std::string host = "127.0.0.1";
    std::uint16_t port = relay::DefaultPort;

    /// Reads "HOST" or "HOST:PORT"; none for anything else.
    static std::optional<RelayAddress> Parse(std::string_view text);
};

} // namespace engine
