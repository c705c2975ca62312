/*
 * Relays datagrams between clients and one server on a thread of its own, losing or delaying them
 * on the way. Each step files what has arrived in `_held` under the time it is due, then sends
 * what is due by now.
 */
#include "support/UdpProxy.h"

namespace support {

UdpProxy::UdpProxy(std::uint16_t serverPort, LineQuality quality)
    : _serverPort(serverPort), _quality(quality), _thread([this](const std::stop_token& stop) {
          while (!stop.stop_requested() && !_isCut) {
              Step();
              std::this_thread::sleep_for(std::chrono::milliseconds(1));
          }
      }) {}

void UdpProxy::Step() {
    while (auto datagram = _front.Receive()) {
        // A new client port gets its own socket here, through which replies find their client. The
        // pointer stays valid while held, as a map does not move its elements.
        Hold({&_backs[datagram->port], _serverPort, std::move(datagram->bytes)});
    }
    for (const auto& [clientPort, back] : _backs) {
        while (auto datagram = back.Receive()) {
            Hold({&_front, clientPort, std::move(datagram->bytes)});
        }
    }
    while (!_held.empty() && _held.begin()->first <= Clock::now()) {
        const Delayed& due = _held.begin()->second;
        due.socket->Send(due.port, due.bytes);
        _held.erase(_held.begin());
    }
}

void UdpProxy::Hold(Delayed datagram) {
    if (_isDown || std::bernoulli_distribution(_quality.loss)(_random)) return;
    const std::chrono::milliseconds jitter(
        std::uniform_int_distribution<long>(0, _quality.jitter.count())(_random));
    _held.emplace(Clock::now() + _quality.delay + jitter, std::move(datagram));
}

} // namespace support
