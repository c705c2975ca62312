/*
 * Pairs clients into rooms of two and passes events between the partners. `Handle` takes a
 * client's greeting first, which makes it a member, and then its requests to join, create, set
 * flags or send. A room is stored under its master's id, while the two members point at each
 * other, so joining, leaving and removal must keep both pointers and the room's key in step.
 * Answers go out through `_send`.
 */
#include "server/relay/RelayRooms.h"

namespace server {

using namespace engine::relay;

bool RelayRooms::Handle(ClientId from, std::span<const std::uint8_t> frame, std::uint8_t channel) {
    FrameReader reader(frame);
    const auto request = reader.Number<Request>();
    // Only events may travel on another channel.
    if (channel != ReliableChannel && request != Request::Event) return false;

    const auto found = _members.find(from);
    // A stranger may only greet. A member who greets again falls to the default case below and is
    // refused.
    if (found == _members.end()) return request == Request::Hello && Greet(from, reader);
    Member& member = found->second;

    switch (request) {
    case Request::JoinRandomRoom:
        // A well-formed request from a member already in a room is accepted but changes nothing
        // and gets no answer.
        if (reader.IsComplete() && !IsInRoom(member)) Join(member);
        return reader.IsComplete();
    case Request::CreateRoom:
        if (reader.IsComplete() && !IsInRoom(member)) Create(member);
        return reader.IsComplete();
    case Request::SetRoomFlags: return SetFlags(member, reader);
    case Request::Event: return Forward(member, reader, channel);
    default: return false;
    }
}

void RelayRooms::Remove(ClientId id) {
    // The extracted node keeps the leaver alive to the end of this function, so its partner can
    // still be read.
    const auto leaver = _members.extract(id);
    if (!leaver) return;
    auto room = _rooms.extract(id);
    Member* partner = leaver.mapped().partner;
    if (!partner) return;

    // The leaver is destroyed on return, and this pointer would dangle.
    partner->partner = nullptr;
    // When master 3 leaves partner 7, the room moves to key 7 with its flags, and 7 can be matched
    // again if it is visible and open. When 7 leaves instead, it has no room of its own and 3
    // keeps the one it has.
    if (room) _rooms.emplace(partner->id, room.mapped());
    Notify(*partner, Notice::PlayerLeft);
}

std::optional<RelayRooms::ClientId> RelayRooms::PartnerOf(ClientId id) const {
    const auto found = _members.find(id);
    if (found == _members.end() || !found->second.partner) return std::nullopt;
    return found->second.partner->id;
}

bool RelayRooms::Greet(ClientId from, FrameReader& reader) {
    // Braced initializers run in order, so the fields are read as they lie in the frame.
    const Member member{.id = from,
                        .clientKey = reader.Number<std::uint64_t>(),
                        .version = reader.Text(),
                        .nickname = reader.Text()};
    if (!reader.IsComplete()) return false;
    _members.emplace(from, member);
    Notify(member, Notice::Welcome);
    return true;
}

void RelayRooms::Join(Member& member) {
    Member* master = FindWaitingMaster(member);
    if (!master) return Notify(member, Notice::JoinFailed);
    master->partner = &member;
    member.partner = master;
    Introduce(member, Notice::Joined, *master);
    Introduce(*master, Notice::PlayerEntered, member);
}

void RelayRooms::Create(Member& member) {
    // Two clients that both found no room would otherwise wait in one each, for ever.
    if (FindWaitingMaster(member)) return Notify(member, Notice::CreateFailed);
    _rooms.emplace(member.id, Room{});
    Notify(member, Notice::Created);
}

bool RelayRooms::SetFlags(const Member& member, FrameReader& reader) {
    const Room flags{.isVisible = reader.Number<bool>(), .isOpen = reader.Number<bool>()};
    if (!reader.IsComplete()) return false;
    // Only a master has a room under its id; flags from anyone else are accepted without effect.
    if (const auto room = _rooms.find(member.id); room != _rooms.end()) room->second = flags;
    return true;
}

bool RelayRooms::Forward(const Member& member, FrameReader& reader, std::uint8_t channel) {
    const auto code = reader.Number<std::uint8_t>();
    const auto content = reader.Rest();
    if (!reader.IsComplete() || content.size() > MaxContentSize) return false;
    // With no partner the event is dropped, but the sender has broken no rule.
    if (!member.partner) return true;
    FrameWriter event(Notice::Event, std::move(_spareFrame));
    event.Number(member.id).Number(code).Rest(content);
    _send(member.partner->id, event.Bytes(), channel);
    _spareFrame = std::move(event).Take();
    return true;
}

bool RelayRooms::IsInRoom(const Member& member) const {
    // A guest has a partner but no entry in `_rooms`, and a waiting master an entry but no
    // partner.
    return member.partner || _rooms.contains(member.id);
}

RelayRooms::Member* RelayRooms::FindWaitingMaster(const Member& seeker) {
    for (const auto& [masterId, room] : _rooms) {
        // Each key of `_rooms` is a member's id, which `Remove` upholds by taking out both;
        // otherwise `at` would throw.
        Member& master = _members.at(masterId);
        if (master.partner || !room.isVisible || !room.isOpen) continue;
        if (master.version == seeker.version && master.clientKey != seeker.clientKey)
            return &master;
    }
    return nullptr;
}

void RelayRooms::Notify(const Member& member, Notice notice) {
    _send(member.id, FrameWriter(notice).Bytes(), ReliableChannel);
}

void RelayRooms::Introduce(const Member& member, Notice notice, const Member& other) {
    _send(member.id, FrameWriter(notice).Number(other.id).Text(other.nickname).Bytes(),
          ReliableChannel);
}

} // namespace server
