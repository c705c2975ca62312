/*
 * Stands between ENet and the kernel for the UDP traffic of one host. ENet enters through the two
 * global functions at the end, once per datagram; they ask `Bound` whether this thread currently
 * serves that socket in batches. If so, reads are handed out one by one from what `ReadBatch`
 * fetched, and writes made during a flush are copied aside until `SendHeld` passes them to the
 * kernel together. Otherwise each call becomes a plain sendmsg or recvmsg. Read position and held
 * counts persist between calls, so a batch belongs to one thread at a time.
 */
#include "server/relay/SocketBatch.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <span>

namespace server {
namespace {

constexpr std::size_t DatagramSize = ENET_PROTOCOL_MAXIMUM_MTU;
/// Some thousands of the small datagrams of a match, and always room for the largest.
constexpr std::size_t HeldBytesLimit = 256 << 10;

// One pointer per thread. A binding's end clears it instead of restoring an earlier one, so
// bindings must not nest.
thread_local constinit SocketBatch* bound = nullptr;

sockaddr_in SocketAddress(const ENetAddress& address) {
    sockaddr_in socketAddress{};
    socketAddress.sin_family = AF_INET;
    // ENet keeps the port in host byte order but the address in network order, so the port alone
    // is swapped.
    socketAddress.sin_port = ENET_HOST_TO_NET_16(address.port);
    socketAddress.sin_addr.s_addr = address.host;
    return socketAddress;
}

ENetAddress EnetAddress(const sockaddr_in& address) {
    return {.host = address.sin_addr.s_addr, .port = ENET_NET_TO_HOST_16(address.sin_port)};
}

/// Spreads a datagram over ENet's buffers, as the kernel does.
std::size_t Scatter(std::span<const std::uint8_t> datagram, ENetBuffer* buffers,
                    std::size_t bufferCount) {
    // A datagram of 1000 bytes over two buffers of 600 puts 600 in the first and 400 in the
    // second. Bytes beyond the buffers' total are dropped, and the result then falls short of the
    // datagram's size.
    std::size_t copied = 0;
    for (std::size_t i = 0; i < bufferCount && copied < datagram.size(); ++i) {
        const std::size_t size = std::min(buffers[i].dataLength, datagram.size() - copied);
        std::memcpy(buffers[i].data, datagram.data() + copied, size);
        copied += size;
    }
    return copied;
}

std::size_t TotalSize(const ENetBuffer* buffers, std::size_t bufferCount) {
    std::size_t size = 0;
    for (std::size_t i = 0; i < bufferCount; ++i)
        size += buffers[i].dataLength;
    return size;
}

/// ENet's buffers, as the kernel reads them. ENet passes no more than its maximum.
using Vectors = std::array<iovec, ENET_BUFFER_MAXIMUM>;

// The vectors point into the caller's buffers without copying, so those must live until the system
// call returns.
bool Gather(const ENetBuffer* buffers, std::size_t bufferCount, Vectors& vectors) {
    if (bufferCount > vectors.size()) return false;
    for (std::size_t i = 0; i < bufferCount; ++i)
        vectors[i] = {.iov_base = buffers[i].data, .iov_len = buffers[i].dataLength};
    return true;
}

} // namespace

// All storage gets its full size here and is never resized, because the headers and iovecs hold
// raw pointers into it.
SocketBatch::SocketBatch(ENetHost& host)
    : _host(host), _received(MaxReceived), _receivedHeaders(MaxReceived),
      _receivedBytes(MaxReceived * DatagramSize), _held(MaxHeld), _heldHeaders(MaxHeld),
      _heldBytes(HeldBytesLimit) {
    for (std::size_t i = 0; i < MaxReceived; ++i) {
        _received[i].bytes = {.iov_base = &_receivedBytes[i * DatagramSize],
                              .iov_len = DatagramSize};
    }
}

SocketBatch::Binding::Binding(SocketBatch& batch) {
    bound = &batch;
}

SocketBatch::Binding::~Binding() {
    bound = nullptr;
}

SocketBatch* SocketBatch::Bound(ENetSocket socket) {
    return bound && bound->_host.socket == socket ? bound : nullptr;
}

void SocketBatch::Flush() {
    {
        // `SendHeld` needs no binding, as it calls the kernel directly.
        const Binding binding(*this);
        _isFlushing = true;
        enet_host_flush(&_host);
        _isFlushing = false;
    }
    SendHeld();
}

int SocketBatch::Receive(ENetAddress* address, ENetBuffer* buffers, std::size_t bufferCount) {
    if (_receivedCount == 0) {
        const int count = ReadBatch();
        if (count <= 0) return count;
    }
    // What did not fit cannot be ENet's, and is passed over.
    while (_nextReceived < _receivedCount &&
           (_receivedHeaders[_nextReceived].msg_hdr.msg_flags & MSG_TRUNC) != 0)
        ++_nextReceived;
    // With three datagrams read, three calls return their sizes, the fourth resets both counters
    // and returns -1, and the fifth reads the socket again.
    if (_nextReceived == _receivedCount) {
        _receivedCount = _nextReceived = 0;
        // Ends ENet's service before it answers what it has read.
        return -1;
    }
    const std::size_t index = _nextReceived++;
    if (address) *address = EnetAddress(_received[index].address);
    const std::span datagram(&_receivedBytes[index * DatagramSize],
                             _receivedHeaders[index].msg_len);
    return static_cast<int>(Scatter(datagram, buffers, bufferCount));
}

int SocketBatch::ReadBatch() {
    for (std::size_t i = 0; i < MaxReceived; ++i) {
        // The kernel overwrites the name length, flags and size in each header, so all are set up
        // afresh before every read.
        _receivedHeaders[i] = {};
        msghdr& header = _receivedHeaders[i].msg_hdr;
        header.msg_name = &_received[i].address;
        header.msg_namelen = sizeof(sockaddr_in);
        header.msg_iov = &_received[i].bytes;
        header.msg_iovlen = 1;
    }
    const int count = recvmmsg(_host.socket, _receivedHeaders.data(),
                               static_cast<unsigned>(MaxReceived), MSG_DONTWAIT, nullptr);
    _isLastReadFull = count == static_cast<int>(MaxReceived);
    if (count < 0) return errno == EAGAIN || errno == EWOULDBLOCK ? 0 : -1;
    _receivedCount = static_cast<std::size_t>(count);
    _nextReceived = 0;
    return count;
}

std::optional<int> SocketBatch::Send(const ENetAddress* address, const ENetBuffer* buffers,
                                     std::size_t bufferCount) {
    const std::size_t size = TotalSize(buffers, bufferCount);
    // Without a result the caller sends the datagram at once. The size check also ensures that
    // whatever passes fits the buffer once it has been emptied.
    if (!_isFlushing || !address || size > DatagramSize) return std::nullopt;
    // With 262000 bytes held, 200 more would pass the limit of 262144, so the held ones leave
    // first and this one starts at offset 0.
    if (_heldCount == MaxHeld || _heldSize + size > HeldBytesLimit) SendHeld();
    Slot& slot = _held[_heldCount];
    slot.address = SocketAddress(*address);
    slot.bytes = {.iov_base = &_heldBytes[_heldSize], .iov_len = size};
    for (std::size_t i = 0; i < bufferCount; ++i) {
        // ENet reuses its buffers for the next datagram, so the bytes must be copied before
        // returning.
        std::memcpy(&_heldBytes[_heldSize], buffers[i].data, buffers[i].dataLength);
        _heldSize += buffers[i].dataLength;
    }
    _heldHeaders[_heldCount] = {};
    msghdr& header = _heldHeaders[_heldCount].msg_hdr;
    header.msg_name = &slot.address;
    header.msg_namelen = sizeof(sockaddr_in);
    header.msg_iov = &slot.bytes;
    header.msg_iovlen = 1;
    ++_heldCount;
    // ENet counts the datagram as sent from here on; a later refusal by the kernel is not reported
    // to it.
    return static_cast<int>(size);
}

void SocketBatch::SendHeld() {
    std::size_t sent = 0;
    while (sent < _heldCount) {
        // If 10 are held and the first call takes 4, the next starts at the fifth; should that
        // fail, the fifth alone is skipped. Each round advances by at least one, so the loop ends.
        const int count = sendmmsg(_host.socket, &_heldHeaders[sent],
                                   static_cast<unsigned>(_heldCount - sent), MSG_NOSIGNAL);
        // One that the kernel refuses is lost, as it would be on the line.
        sent += count > 0 ? static_cast<std::size_t>(count) : 1;
    }
    _heldCount = _heldSize = 0;
}

} // namespace server

/// ENet's socket calls, which ENet makes through the program's symbols. One datagram at a time,
/// with ENet's results: 0 when the socket would block, -1 on an error.
int enet_socket_send(ENetSocket socket, const ENetAddress* address, const ENetBuffer* buffers,
                     std::size_t bufferCount) {
    if (server::SocketBatch* const batch = server::SocketBatch::Bound(socket)) {
        if (const auto held = batch->Send(address, buffers, bufferCount)) return *held;
    }
    server::Vectors vectors;
    if (!server::Gather(buffers, bufferCount, vectors)) return -1;
    // Declared outside the branch because the header keeps a pointer to it until sendmsg returns.
    sockaddr_in to{};
    msghdr header{};
    if (address) {
        to = server::SocketAddress(*address);
        header.msg_name = &to;
        header.msg_namelen = sizeof to;
    }
    header.msg_iov = vectors.data();
    header.msg_iovlen = bufferCount;
    const ssize_t sent = sendmsg(socket, &header, MSG_NOSIGNAL);
    if (sent < 0) return errno == EWOULDBLOCK ? 0 : -1;
    return static_cast<int>(sent);
}

int enet_socket_receive(ENetSocket socket, ENetAddress* address, ENetBuffer* buffers,
                        std::size_t bufferCount) {
    if (server::SocketBatch* const batch = server::SocketBatch::Bound(socket)) {
        return batch->Receive(address, buffers, bufferCount);
    }
    server::Vectors vectors;
    if (!server::Gather(buffers, bufferCount, vectors)) return -1;
    sockaddr_in from{};
    msghdr header{};
    header.msg_name = &from;
    header.msg_namelen = sizeof from;
    header.msg_iov = vectors.data();
    header.msg_iovlen = bufferCount;
    const ssize_t received = recvmsg(socket, &header, MSG_NOSIGNAL);
    if (received < 0) return errno == EWOULDBLOCK ? 0 : -1;
    // A datagram larger than the buffers counts as an error, so ENet never parses a cut one.
    if ((header.msg_flags & MSG_TRUNC) != 0) return -1;
    if (address) *address = server::EnetAddress(from);
    return static_cast<int>(received);
}
