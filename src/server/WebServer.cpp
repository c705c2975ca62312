#include "server/WebConnections.h"

#include "engine/core/Error.h"

#include <boost/beast/core.hpp>
#include <boost/beast/ssl.hpp>
#include <malloc.h>
#include <sys/resource.h>
#include <unistd.h>

namespace server {
namespace {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace ssl = asio::ssl;
using tcp = asio::ip::tcp;

/// Open files kept for the databases, the bundles and the log.
constexpr std::size_t ReservedFiles = 64;
/// Before accepting again when there is no file left for a connection.
constexpr auto AcceptPause = std::chrono::milliseconds(50);
/// How often silent connections are checked for their deadline and freed memory handed back.
constexpr auto SweepInterval = std::chrono::milliseconds(250);
/// Memory is handed back to the system at a sweep after so many connections have closed, at most
/// about 100 KB each, or after fewer once no more close.
constexpr std::size_t TrimmedClosures = 64;
/// Of the records that Asio keeps for sockets, made as the server starts: about 5 MB.
constexpr std::size_t MaxReservedSocketRecords = 32 << 10;

/// Asio keeps the record that it makes for each socket it watches, about 170 bytes, for the next
/// one, so that the records of a crowd outlive it. Made together, they fill pages of their own
/// rather than pinning each page that the crowd's connections held after they are gone.
void ReserveSocketRecords(asio::io_context& network, std::size_t count) {
    beast::error_code error;
    tcp::socket first(network);
    first.open(tcp::v4(), error);
    if (error) return;
    // Copies of one socket's descriptor cost a third of the time of new sockets.
    std::vector<tcp::socket> copies;
    copies.reserve(count);
    while (copies.size() + 1 < count) {
        const int copy = dup(first.native_handle());
        if (copy < 0) break;
        tcp::socket socket(network);
        socket.assign(tcp::v4(), copy, error);
        if (error) {
            close(copy);
            break;
        }
        copies.push_back(std::move(socket));
    }
}

/// Each is run by one thread only.
std::vector<std::unique_ptr<asio::io_context>> MakeNetworks(std::size_t threadCount) {
    std::vector<std::unique_ptr<asio::io_context>> networks;
    for (std::size_t i = 0; i < std::max<std::size_t>(threadCount, 1); ++i)
        networks.push_back(std::make_unique<asio::io_context>(1));
    return networks;
}

std::size_t OpenFileLimit() {
    rlimit limit{};
    getrlimit(RLIMIT_NOFILE, &limit);
    return limit.rlim_cur;
}

/// A connection that has sent nothing yet, which costs its socket and little more: its stream and
/// buffers are made with its first bytes.
class Knock : public Unfinished, public std::enable_shared_from_this<Knock> {
public:
    Knock(WebServer::Impl& server, tcp::socket socket, std::string address,
          std::shared_ptr<void> slot)
        : _server(server), _socket(std::move(socket)), _address(std::move(address)),
          _slot(std::move(slot)), _opened(Clock::now()) {}
    ~Knock() override { _server.Finish(*this); }

    void Start() {
        _server.Wait(shared_from_this(), true);
        _socket.async_wait(
            tcp::socket::wait_read, [self = shared_from_this()](beast::error_code error) {
                // One that is being let go is not handed on, so that its socket closes with it.
                if (self->_server.Finish(*self) && !error && self->_socket.is_open()) {
                    self->_server.Speak(std::move(self->_socket), std::move(self->_address),
                                        std::move(self->_slot), self->_opened);
                }
            });
    }

    void LetGo() override {
        asio::post(_socket.get_executor(), [self = shared_from_this()] {
            beast::error_code ignored;
            self->_socket.close(ignored);
        });
    }

private:
    WebServer::Impl& _server;
    tcp::socket _socket;
    std::string _address;
    std::shared_ptr<void> _slot;
    const Clock::time_point _opened;
};

ssl::context MakeTls(const Certificate& certificate) {
    ssl::context context(ssl::context::tls_server);
    SSL_CTX_set_min_proto_version(context.native_handle(), TLS1_2_VERSION);
    // A connection that waits holds no record buffers.
    SSL_CTX_set_mode(context.native_handle(), SSL_MODE_RELEASE_BUFFERS);
    beast::error_code error;
    context.use_certificate_chain_file(certificate.certificateFile.string(), error);
    if (!error)
        context.use_private_key_file(certificate.keyFile.string(), ssl::context::pem, error);
    if (error) {
        throw engine::Error("Cannot use the certificate {} with the key {}",
                            certificate.certificateFile.string(), certificate.keyFile.string());
    }
    return context;
}

} // namespace

WebServer::Impl::Impl(const WebSettings& settings)
    : _routes(settings), _limits(settings.limits),
      _maxConnectionCount(settings.limits.connections > 0
                              ? settings.limits.connections
                              : std::max<std::size_t>(OpenFileLimit(), 2 * ReservedFiles) -
                                    ReservedFiles),
      _networks(MakeNetworks(settings.networkThreadCount)) {
    if (settings.certificate) _tls.emplace(MakeTls(*settings.certificate));
    try {
        const tcp::endpoint endpoint(asio::ip::make_address(settings.bindAddress), settings.port);
        _acceptor.open(endpoint.protocol());
        _acceptor.set_option(asio::socket_base::reuse_address(true));
        _acceptor.bind(endpoint);
        _acceptor.listen(asio::socket_base::max_listen_connections);
        _port = _acceptor.local_endpoint().port();
    } catch (const std::exception&) {
        throw engine::Error("Cannot listen on TCP {}:{}", settings.bindAddress, settings.port);
    }
    const std::size_t records = std::min(_maxConnectionCount, MaxReservedSocketRecords);
    for (const auto& network : _networks)
        ReserveSocketRecords(*network, records / _networks.size());
    Accept();
    Sweep();
    for (const auto& network : _networks) {
        // One that holds no connection yet still waits for them.
        _networkThreads.emplace_back([&network = *network] {
            const auto idle = asio::make_work_guard(network);
            network.run();
        });
    }
}

WebServer::Impl::~Impl() {
    for (const auto& network : _networks)
        network->stop();
    _networkThreads.clear();
    // Answers still being worked out go to sessions that the network holds.
    _routes.Join();
}

void WebServer::Impl::Accept() {
    asio::io_context& network = *_networks[_nextNetwork++ % _networks.size()];
    _acceptor.async_accept(network, [this](beast::error_code error, tcp::socket socket) {
        if (error == asio::error::operation_aborted) return;
        if (!error) {
            Start(std::move(socket));
            return Accept();
        }
        // Out of files, most likely: each closing connection frees one.
        _acceptPause.expires_after(AcceptPause);
        _acceptPause.async_wait([this](beast::error_code failure) {
            if (!failure) Accept();
        });
    });
}

void WebServer::Impl::Start(tcp::socket socket) {
    beast::error_code error;
    const tcp::endpoint peer = socket.remote_endpoint(error);
    if (error) return;
    std::string address = peer.address().to_string();
    auto slot = Admit(address);
    if (!slot) return;
    socket.set_option(tcp::no_delay(true), error);
    std::make_shared<Knock>(*this, std::move(socket), std::move(address), std::move(slot))->Start();
}

std::shared_ptr<void> WebServer::Impl::Admit(const std::string& address) {
    std::shared_ptr<Unfinished> oldest;
    {
        const std::scoped_lock lock(_connectionsMutex);
        std::size_t& count = _connectionsByAddress[address];
        if (count < _limits.connectionsPerAddress && _connectionCount >= _maxConnectionCount) {
            oldest = TakeOldest({&_silent, &_speaking});
        }
        if (count >= _limits.connectionsPerAddress ||
            (_connectionCount >= _maxConnectionCount && !oldest)) {
            if (count == 0) _connectionsByAddress.erase(address);
            return nullptr;
        }
        ++count;
        ++_connectionCount;
    }
    // Its file is freed in a moment, which the reserve covers meanwhile.
    if (oldest) oldest->LetGo();
    return {this, [this, address](void*) { Release(address); }};
}

void WebServer::Impl::Wait(const std::shared_ptr<Unfinished>& connection, bool isSilent) {
    std::shared_ptr<Unfinished> oldest;
    {
        const std::scoped_lock lock(_connectionsMutex);
        Unlist(*connection);
        Unfinished::List& list = isSilent ? _silent : _speaking;
        if (!isSilent && _speaking.size() >= _limits.speakingConnections) {
            oldest = TakeOldest({&_speaking});
        }
        connection->_list = &list;
        connection->_place = list.insert(list.end(), {connection, Clock::now()});
    }
    if (oldest) oldest->LetGo();
}

bool WebServer::Impl::Finish(Unfinished& connection) {
    const std::scoped_lock lock(_connectionsMutex);
    return Unlist(connection);
}

bool WebServer::Impl::Unlist(Unfinished& connection) {
    if (!connection._list) return false;
    connection._list->erase(connection._place);
    connection._list = nullptr;
    return true;
}

std::shared_ptr<Unfinished>
WebServer::Impl::TakeOldest(std::initializer_list<Unfinished::List*> lists) {
    // No reference is dropped under the lock: the last one would end a connection, whose end
    // takes the lock.
    for (;;) {
        const Unfinished::Entry* oldest = nullptr;
        for (Unfinished::List* list : lists) {
            const auto first = std::ranges::find_if(
                *list, [](const Unfinished::Entry& entry) { return !entry.connection.expired(); });
            if (first != list->end() && (!oldest || first->since < oldest->since)) {
                oldest = &*first;
            }
        }
        if (!oldest) return nullptr;
        if (std::shared_ptr<Unfinished> connection = oldest->connection.lock()) {
            Unlist(*connection);
            return connection;
        }
    }
}

void WebServer::Impl::Sweep() {
    std::vector<std::shared_ptr<Unfinished>> late;
    bool isTrimming = false;
    {
        const std::scoped_lock lock(_connectionsMutex);
        const auto deadline = Clock::now() - _limits.headerDeadline;
        for (auto entry = _silent.begin(); entry != _silent.end() && entry->since <= deadline;) {
            auto connection = (entry++)->connection.lock();
            if (!connection) continue;
            Unlist(*connection);
            late.push_back(std::move(connection));
        }
        const bool isQuiet = _closedSinceTrim == _closedAtLastSweep;
        isTrimming = _closedSinceTrim >= TrimmedClosures || (_closedSinceTrim > 0 && isQuiet);
        if (isTrimming) _closedSinceTrim = 0;
        _closedAtLastSweep = _closedSinceTrim;
    }
    for (const auto& connection : late)
        connection->LetGo();
    // The allocator keeps what the connections freed for later unless told to hand it back.
    if (isTrimming) malloc_trim(0);
    _sweep.expires_after(SweepInterval);
    _sweep.async_wait([this](beast::error_code error) {
        if (!error) Sweep();
    });
}

void WebServer::Impl::Release(const std::string& address) {
    const std::scoped_lock lock(_connectionsMutex);
    --_connectionCount;
    ++_closedSinceTrim;
    if (--_connectionsByAddress[address] == 0) _connectionsByAddress.erase(address);
}

WebServer::WebServer(const WebSettings& settings) : _impl(std::make_unique<Impl>(settings)) {}

WebServer::~WebServer() = default;

std::uint16_t WebServer::Port() const {
    return _impl->Port();
}

std::string WebServer::LocalUrl() const {
    return fmt::format("{}://127.0.0.1:{}", _impl->IsSecure() ? "https" : "http", Port());
}

std::size_t RaiseOpenFileLimit() {
    rlimit limit{};
    if (getrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur < limit.rlim_max) {
        limit.rlim_cur = limit.rlim_max;
        setrlimit(RLIMIT_NOFILE, &limit);
    }
    return OpenFileLimit();
}

} // namespace server
