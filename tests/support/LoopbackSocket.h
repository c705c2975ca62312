#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace support {

/// A socket on a free port of 127.0.0.1.
class LoopbackSocket {
public:
    LoopbackSocket(const LoopbackSocket&) = delete;
    LoopbackSocket& operator=(const LoopbackSocket&) = delete;

    std::uint16_t Port() const { return _port; }

protected:
    explicit LoopbackSocket(int type);
    ~LoopbackSocket();

    int Descriptor() const { return _descriptor; }

private:
    int _descriptor;
    std::uint16_t _port = 0;
};

/// Sends and receives datagrams without blocking.
class UdpSocket : public LoopbackSocket {
public:
    struct Datagram {
        std::uint16_t port;
        std::string bytes;
    };

    UdpSocket();

    void Send(std::uint16_t port, std::string_view bytes) const;
    std::optional<Datagram> Receive() const;
};

/// A web server that hangs: it lets clients connect, and says only what the test tells it to.
class StalledServer : public LoopbackSocket {
public:
    StalledServer();
    ~StalledServer() { HangUp(); }

    std::string Url() const { return "http://127.0.0.1:" + std::to_string(Port()); }
    /// Waits for the next request and sends it these bytes.
    void Answer(std::string_view bytes);
    void HangUp();

private:
    int _connection = -1;
};

} // namespace support
