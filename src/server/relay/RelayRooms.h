#pragma once

#include "engine/services/RelayProtocol.h"

#include <functional>
#include <map>
#include <optional>
#include <unordered_map>

namespace server {

/// The rules of the relay, apart from the network: who waits, who meets whom, who is the master and
/// where an event goes. It never looks into an event's content.
class RelayRooms {
public:
    using ClientId = std::uint32_t;
    /// Copies what it sends: the frame's bytes are reused once it returns.
    using Sender =
        std::function<void(ClientId to, const engine::relay::Frame& frame, std::uint8_t channel)>;

    explicit RelayRooms(Sender send) : _send(std::move(send)) {}

    /// False when the frame breaks the protocol, and its sender should be dropped.
    bool Handle(ClientId from, std::span<const std::uint8_t> frame, std::uint8_t channel);
    void Remove(ClientId id);

    bool HasGreeted(ClientId id) const { return _members.contains(id); }
    /// The other member of its room of two, if it is in one.
    std::optional<ClientId> PartnerOf(ClientId id) const;
    std::size_t RoomCount() const { return _rooms.size(); }

private:
    /// A room of two is its master, the master's partner and these flags.
    struct Room {
        bool isVisible = true;
        bool isOpen = true;
    };

    struct Member {
        ClientId id = 0;
        std::uint64_t clientKey = 0;
        std::string version;
        std::string nickname;
        Member* partner = nullptr;
    };

    bool Greet(ClientId from, engine::relay::FrameReader& reader);
    void Join(Member& member);
    void Create(Member& member);
    bool SetFlags(const Member& member, engine::relay::FrameReader& reader);
    bool Forward(const Member& member, engine::relay::FrameReader& reader, std::uint8_t channel);

    bool IsInRoom(const Member& member) const;
    Member* FindWaitingMaster(const Member& seeker);
    void Notify(const Member& member, engine::relay::Notice notice);
    void Introduce(const Member& member, engine::relay::Notice notice, const Member& other);

    Sender _send;
    std::unordered_map<ClientId, Member> _members;
    /// By master. Ids rise, so the one connected longest is matched first.
    std::map<ClientId, Room> _rooms;
    /// The last event passed on, whose room the next reuses.
    engine::relay::Frame _spareFrame;
};

} // namespace server
