#pragma once

// How the web server holds its connections, shared by its two sources: WebServer.cpp admits and
// lets go of connections, and in WebSession.cpp one connection reads requests and sends answers.
// Nothing else includes it.

#include "server/WebRoutes.h"
#include "server/WebServer.h"

#include <boost/asio.hpp>
#include <boost/asio/ssl.hpp>

#include <chrono>
#include <list>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

namespace server {

using Clock = std::chrono::steady_clock;

/// A connection that has not finished a request. The server lets go of the oldest of them to make
/// room for a newcomer, so that a crowd that holds connections open cannot keep one out.
class Unfinished {
public:
    struct Entry {
        std::weak_ptr<Unfinished> connection;
        Clock::time_point since;
    };
    /// Oldest first. A connection that goes takes its own entry off, and until then it is skipped.
    using List = std::list<Entry>;

    virtual ~Unfinished() = default;
    /// Closes the connection on its own thread, ending whatever it waits for; safe from any.
    virtual void LetGo() = 0;

private:
    friend class WebServer::Impl;

    // Guarded by the server's lock of its connections.
    List* _list = nullptr;
    List::iterator _place;
};

class WebServer::Impl {
public:
    explicit Impl(const WebSettings& settings);
    ~Impl();

    std::uint16_t Port() const { return _port; }
    bool IsSecure() const { return _tls.has_value(); }
    const WebLimits& Limits() const { return _limits; }

    /// Counts the connection from `address` for as long as the result lives; none past a limit.
    /// Past the limit of all connections, lets the oldest unfinished one go to make room.
    std::shared_ptr<void> Admit(const std::string& address);
    /// Lists `connection` as the newest unfinished one: silent while it has sent nothing, and
    /// speaking until it has a whole request, or while it is kept for the next.
    void Wait(const std::shared_ptr<Unfinished>& connection, bool isSilent);
    /// Takes it off the lists, as it has a whole request or is gone. False when it was off them
    /// already, being let go.
    bool Finish(Unfinished& connection);
    /// A silent connection, `opened` then, has something to say.
    void Speak(boost::asio::ip::tcp::socket socket, std::string address, std::shared_ptr<void> slot,
               Clock::time_point opened);
    /// Works out the answer off the network's threads and hands it to `done` there.
    void Dispatch(Request request, std::function<void(Reply)> done) {
        _routes.Dispatch(std::move(request), std::move(done));
    }

private:
    void Accept();
    void Start(boost::asio::ip::tcp::socket socket);
    void Release(const std::string& address);
    /// With the lock held: takes `connection` off its list, telling whether it was on one.
    bool Unlist(Unfinished& connection);
    /// With the lock held: takes the oldest connection of `lists` off it, for the caller to let go.
    std::shared_ptr<Unfinished> TakeOldest(std::initializer_list<Unfinished::List*> lists);
    void Sweep();

    WebRoutes _routes;
    const WebLimits _limits;
    std::optional<boost::asio::ssl::context> _tls;

    std::mutex _connectionsMutex;
    std::unordered_map<std::string, std::size_t> _connectionsByAddress;
    std::size_t _connectionCount = 0;
    const std::size_t _maxConnectionCount;
    Unfinished::List _silent;
    Unfinished::List _speaking;
    std::size_t _closedSinceTrim = 0;
    std::size_t _closedAtLastSweep = 0;

    /// One for each network thread, so that the threads never queue for one lock; a connection
    /// stays on the one it was given. The first also accepts and sweeps.
    std::vector<std::unique_ptr<boost::asio::io_context>> _networks;
    /// The next to be given a connection; only the accepting thread moves it.
    std::size_t _nextNetwork = 0;
    boost::asio::ip::tcp::acceptor _acceptor{*_networks.front()};
    boost::asio::steady_timer _acceptPause{*_networks.front()};
    boost::asio::steady_timer _sweep{*_networks.front()};
    std::uint16_t _port = 0;
    std::vector<std::jthread> _networkThreads;
};

} // namespace server
