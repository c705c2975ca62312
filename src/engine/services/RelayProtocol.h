#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

/// What a relay and its clients say to each other. Each ENet packet is one frame: a kind byte,
/// then the fields listed at the kind. Numbers are little-endian; a `text` is a length byte and
/// that many bytes; `rest` is whatever remains, possibly nothing.
///
/// Channel 0 is reliable and ordered and carries every kind. Channel 1 is unreliable and sequenced
/// and carries events only. A client leaves its room by closing the connection. The relay closes
/// the connection of a client that breaks these rules, and of one that it lets go, saying why in
/// the data of ENet's disconnect.
namespace engine::relay {

inline constexpr std::uint16_t DefaultPort = 47450;
inline constexpr std::uint8_t ReliableChannel = 0;
inline constexpr std::uint8_t UnreliableChannel = 1;
inline constexpr std::size_t ChannelCount = 2;
inline constexpr std::size_t MaxTextSize = 255;
inline constexpr std::size_t MaxContentSize = 1024;

/// Client to relay.
enum class Request : std::uint8_t {
    /// u64 client key, text version, text nickname. First, and once. The key is random and stays
    /// the same across reconnects, so that a client is never matched with its own closing link.
    Hello = 1,
    /// Answered by `Joined` or `JoinFailed`.
    JoinRandomRoom,
    /// Answered by `Created`, or by `CreateFailed` while there is a room to join instead.
    CreateRoom,
    /// u8 visible, u8 open. Ignored unless it comes from the room's master.
    SetRoomFlags,
    /// u8 code, rest content. Passed to the other member on the channel it came on.
    Event,
};

/// Relay to client.
enum class Notice : std::uint8_t {
    /// Answers `Hello`.
    Welcome = 1,
    JoinFailed,
    CreateFailed,
    /// The client is alone in a new room, as its master.
    Created,
    /// u32 id, text nickname: those of the master, who was waiting in the room.
    Joined,
    /// u32 id, text nickname.
    PlayerEntered,
    /// The other member has gone; the one who remains is the master.
    PlayerLeft,
    /// u32 sender id, u8 code, rest content.
    Event,
};

/// Why the relay closed a connection. 0 gives no reason: the relay stopped, or the line fell
/// silent.
enum class Farewell : std::uint32_t {
    /// The client broke the rules, or stopped reading.
    Misbehaved = 1,
    /// Its address already holds as many clients as the relay allows one address.
    AddressFull,
    /// Every seat is held by players in rooms of two.
    RelayFull,
    /// It had waited longest without another player, and a newcomer needed the seat.
    SeatNeeded,
    /// It waited too long without another player, or its room of two stayed quiet too long.
    Idle,
};

using Frame = std::vector<std::uint8_t>;

/// Builds a frame field by field.
class FrameWriter {
public:
    explicit FrameWriter(Request kind) { Number(static_cast<std::uint8_t>(kind)); }
    explicit FrameWriter(Notice kind) { Number(static_cast<std::uint8_t>(kind)); }
    /// Writes into `buffer`, emptied first, and keeps its room.
    FrameWriter(Notice kind, Frame&& buffer) : _frame(std::move(buffer)) {
        _frame.clear();
        Number(static_cast<std::uint8_t>(kind));
    }

    template <class T>
    FrameWriter& Number(T value) {
        for (std::size_t i = 0; i < sizeof(T); ++i) {
            _frame.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
        }
        return *this;
    }

    FrameWriter& Text(std::string_view text) {
        text = text.substr(0, MaxTextSize);
        Number(static_cast<std::uint8_t>(text.size()));
        for (const char letter : text)
            Number(static_cast<std::uint8_t>(letter));
        return *this;
    }

    FrameWriter& Rest(std::span<const std::uint8_t> bytes) {
        _frame.insert(_frame.end(), bytes.begin(), bytes.end());
        return *this;
    }

    const Frame& Bytes() const { return _frame; }
    /// The frame's buffer, to write another into.
    Frame Take() && { return std::move(_frame); }

private:
    Frame _frame;
};

/// Reads a frame field by field. Reading past its end gives zeros and spoils `IsComplete`.
class FrameReader {
public:
    explicit FrameReader(std::span<const std::uint8_t> frame) : _unread(frame) {}

    template <class T>
    T Number() {
        std::uint64_t value = 0;
        const auto bytes = Take(sizeof(T));
        for (std::size_t i = 0; i < bytes.size(); ++i)
            value |= std::uint64_t{bytes[i]} << (8 * i);
        return static_cast<T>(value);
    }

    std::string Text() {
        const auto bytes = Take(Number<std::uint8_t>());
        return {bytes.begin(), bytes.end()};
    }

    std::span<const std::uint8_t> Rest() { return Take(_unread.size()); }

    /// Every field was there and nothing is left over.
    bool IsComplete() const { return !_isShort && _unread.empty(); }

private:
    std::span<const std::uint8_t> Take(std::size_t count) {
        if (count > _unread.size()) {
            _isShort = true;
            return {};
        }
        const auto taken = _unread.first(count);
        _unread = _unread.subspan(count);
        return taken;
    }

    std::span<const std::uint8_t> _unread;
    bool _isShort = false;
};

} // namespace engine::relay
