#include "support/LoopbackSocket.h"

#include "engine/core/Error.h"

#include <netinet/in.h>
#include <unistd.h>

#include <array>
#include <utility>

namespace support {
namespace {

using Buffer = std::array<char, 8192>;

sockaddr_in Loopback(std::uint16_t port) {
    return {.sin_family = AF_INET, .sin_port = htons(port), .sin_addr = {htonl(INADDR_LOOPBACK)}};
}

sockaddr* Generic(sockaddr_in& address) {
    return reinterpret_cast<sockaddr*>(&address);
}

} // namespace

LoopbackSocket::LoopbackSocket(int type) : _descriptor(socket(AF_INET, type | SOCK_CLOEXEC, 0)) {
    sockaddr_in address = Loopback(0);
    socklen_t size = sizeof address;
    if (bind(_descriptor, Generic(address), size) != 0 ||
        getsockname(_descriptor, Generic(address), &size) != 0) {
        throw engine::Error("Cannot open a loopback socket");
    }
    _port = ntohs(address.sin_port);
}

LoopbackSocket::~LoopbackSocket() {
    close(_descriptor);
}

UdpSocket::UdpSocket() : LoopbackSocket(SOCK_DGRAM | SOCK_NONBLOCK) {}

void UdpSocket::Send(std::uint16_t port, std::string_view bytes) const {
    sockaddr_in address = Loopback(port);
    sendto(Descriptor(), bytes.data(), bytes.size(), 0, Generic(address), sizeof address);
}

std::optional<UdpSocket::Datagram> UdpSocket::Receive() const {
    Buffer buffer;
    sockaddr_in from{};
    socklen_t size = sizeof from;
    const auto count =
        recvfrom(Descriptor(), buffer.data(), buffer.size(), 0, Generic(from), &size);
    if (count < 0) return std::nullopt;
    return Datagram{ntohs(from.sin_port), std::string(buffer.data(), buffer.data() + count)};
}

StalledServer::StalledServer() : LoopbackSocket(SOCK_STREAM) {
    listen(Descriptor(), SOMAXCONN);
}

void StalledServer::Answer(std::string_view bytes) {
    HangUp();
    _connection = accept(Descriptor(), nullptr, nullptr);
    Buffer request;
    recv(_connection, request.data(), request.size(), 0);
    send(_connection, bytes.data(), bytes.size(), MSG_NOSIGNAL);
}

void StalledServer::HangUp() {
    if (_connection >= 0) close(std::exchange(_connection, -1));
}

} // namespace support
