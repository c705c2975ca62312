#include "server/WebServer.h"

#include "engine/core/Error.h"
#include "engine/core/Log.h"
#include "server/Requests.h"
#include "server/WebRoutes.h"

#include <boost/asio.hpp>
#include <boost/asio/ssl.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/ssl.hpp>
#include <malloc.h>
#include <sys/resource.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <list>
#include <thread>
#include <unordered_map>

namespace server {
namespace {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
namespace ssl = asio::ssl;
using tcp = asio::ip::tcp;
using engine::Json;

constexpr std::size_t MaxBodySize = 4096;
constexpr std::size_t MaxPathSize = 512;
constexpr std::uint32_t MaxHeaderSize = 16 << 10;
/// A download is timed over stretches of this many bytes.
constexpr std::size_t DownloadStretch = 64 << 10;
constexpr unsigned MaxRequestsPerConnection = 100;
/// For the last words of a connection, which drain what the client still sends.
constexpr auto GoodbyeDeadline = std::chrono::seconds(2);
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

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

/// None for a broken escape.
std::optional<std::string> Unescape(std::string_view path) {
    std::string text;
    for (std::size_t i = 0; i < path.size(); ++i) {
        if (path[i] != '%') {
            text += path[i];
            continue;
        }
        if (i + 2 >= path.size() || HexDigit(path[i + 1]) < 0 || HexDigit(path[i + 2]) < 0) {
            return std::nullopt;
        }
        text += static_cast<char>(HexDigit(path[i + 1]) * 16 + HexDigit(path[i + 2]));
        i += 2;
    }
    return text;
}

std::string_view View(beast::string_view text) {
    return {text.data(), text.size()};
}

std::string BearerOf(std::string_view header) {
    constexpr std::string_view Scheme = "Bearer ";
    return header.starts_with(Scheme) ? std::string(header.substr(Scheme.size())) : "";
}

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
    friend class server::WebServer::Impl;

    // Guarded by the server's lock of its connections.
    List* _list = nullptr;
    List::iterator _place;
};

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

std::size_t OpenFileLimit() {
    rlimit limit{};
    getrlimit(RLIMIT_NOFILE, &limit);
    return limit.rlim_cur;
}

} // namespace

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
    void Speak(tcp::socket socket, std::string address, std::shared_ptr<void> slot,
               Clock::time_point opened);
    /// Works out the answer off the network's threads and hands it to `done` there.
    void Dispatch(Request request, std::function<void(Reply)> done) {
        _routes.Dispatch(std::move(request), std::move(done));
    }

private:
    void Accept();
    void Start(tcp::socket socket);
    void Release(const std::string& address);
    /// With the lock held: takes `connection` off its list, telling whether it was on one.
    bool Unlist(Unfinished& connection);
    /// With the lock held: takes the oldest connection of `lists` off it, for the caller to let go.
    std::shared_ptr<Unfinished> TakeOldest(std::initializer_list<Unfinished::List*> lists);
    void Sweep();

    WebRoutes _routes;
    const WebLimits _limits;
    std::optional<ssl::context> _tls;

    std::mutex _connectionsMutex;
    std::unordered_map<std::string, std::size_t> _connectionsByAddress;
    std::size_t _connectionCount = 0;
    const std::size_t _maxConnectionCount;
    Unfinished::List _silent;
    Unfinished::List _speaking;
    std::size_t _closedSinceTrim = 0;
    std::size_t _closedAtLastSweep = 0;

    asio::io_context _network;
    tcp::acceptor _acceptor{_network};
    asio::steady_timer _acceptPause{_network};
    asio::steady_timer _sweep{_network};
    std::uint16_t _port = 0;
    std::vector<std::jthread> _networkThreads;
};

namespace {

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

/// One connection: TLS when `Stream` is an `ssl_stream`. It lives as long as an operation of its
/// own is under way, each with a deadline, so a client that stops costs only its connection.
template <class Stream>
class Session : public Unfinished, public std::enable_shared_from_this<Session<Stream>> {
public:
    static constexpr bool IsSecure = !std::is_same_v<Stream, beast::tcp_stream>;

    Session(WebServer::Impl& server, Stream stream, std::string address, std::shared_ptr<void> slot)
        : _server(server), _stream(std::move(stream)), _address(std::move(address)),
          _slot(std::move(slot)) {}
    ~Session() override { _server.Finish(*this); }

    void LetGo() override {
        asio::post(_stream.get_executor(), [self = this->shared_from_this()] {
            self->Socket().cancel();
            beast::error_code ignored;
            self->Socket().socket().close(ignored);
        });
    }

    /// The deadline runs from the connection's opening, its silence included.
    void Start(Clock::time_point opened) {
        _server.Wait(this->shared_from_this(), false);
        Socket().expires_at(opened + _server.Limits().headerDeadline);
        if constexpr (IsSecure) {
            _stream.async_handshake(ssl::stream_base::server,
                                    [self = this->shared_from_this()](beast::error_code error) {
                                        if (!error) self->ReadHeader();
                                    });
        } else {
            ReadHeader();
        }
    }

private:
    beast::tcp_stream& Socket() { return beast::get_lowest_layer(_stream); }

    void ReadHeader() {
        _parser.emplace();
        _parser->header_limit(MaxHeaderSize);
        _parser->body_limit(MaxBodySize);
        http::async_read_header(
            _stream, _buffer, *_parser,
            [self = this->shared_from_this()](beast::error_code error, std::size_t) {
                self->OnHeader(error);
            });
    }

    void OnHeader(beast::error_code error) {
        if (error == http::error::header_limit) {
            return Send(
                Refuse(http::status::request_header_fields_too_large, "The headers are too large"),
                false);
        }
        if (error == http::error::body_limit) {
            return Send(Refuse(Status::PayloadTooLarge, "The body is too large"), false);
        }
        if (error) {
            // A client that went or stopped is not told; one that sent nonsense is.
            const bool isNonsense =
                error.category() == http::make_error_code(http::error::bad_target).category() &&
                error != http::error::end_of_stream && error != http::error::partial_message;
            if (isNonsense) Send(Refuse(Status::BadRequest, "The request is malformed"), false);
            return;
        }

        if (const auto refusal = Screen()) return Send(*refusal, false);
        Socket().expires_after(_server.Limits().bodyDeadline);
        if (beast::iequals(_parser->get()[http::field::expect], "100-continue")) {
            _continue = {http::status::continue_, _parser->get().version()};
            return http::async_write(
                _stream, _continue,
                [self = this->shared_from_this()](beast::error_code failure, std::size_t) {
                    if (!failure) self->ReadBody();
                });
        }
        ReadBody();
    }

    /// Whatever a request may not be, told before its body is read.
    std::optional<Reply> Screen() const {
        const auto& header = _parser->get();
        const std::string_view target = View(header.target());
        if (target.substr(0, target.find('?')).size() > MaxPathSize) {
            return Refuse(Status::UriTooLong, "The path is too long");
        }
        const bool hasLength = header.count(http::field::content_length) > 0;
        if (header.method() != http::verb::get && !hasLength) {
            return Refuse(Status::LengthRequired, "The body needs a length");
        }
        for (const http::field field :
             {http::field::transfer_encoding, http::field::content_encoding, http::field::range}) {
            if (header.count(field)) {
                return Refuse(Status::BadRequest,
                              fmt::format("{} is not supported", View(http::to_string(field))));
            }
        }
        if (_parser->content_length().value_or(0) > MaxBodySize) {
            return Refuse(Status::PayloadTooLarge, "The body is too large");
        }
        return std::nullopt;
    }

    void ReadBody() {
        http::async_read(_stream, _buffer, *_parser,
                         [self = this->shared_from_this()](beast::error_code error, std::size_t) {
                             if (!error) self->Dispatch();
                         });
    }

    void Dispatch() {
        // No deadline runs while the answer is worked out; the client waits, not the server.
        Socket().expires_never();
        _server.Finish(*this);
        auto& message = _parser->get();
        const std::string_view target = View(message.target());
        const auto path = Unescape(target.substr(0, target.find('?')));
        _keepAlive = message.keep_alive() && ++_requestCount < MaxRequestsPerConnection;
        if (!path) return Send(Refuse(Status::BadRequest, "The path is malformed"), false);

        Request request{.method = std::string(message.method_string()),
                        .path = *path,
                        .authorization = BearerOf(View(message[http::field::authorization])),
                        .body = std::move(message.body()),
                        .address = _address};
        _server.Dispatch(std::move(request), [self = this->shared_from_this()](Reply reply) {
            asio::post(self->_stream.get_executor(), [self, reply = std::move(reply)]() mutable {
                self->Send(std::move(reply), self->_keepAlive);
            });
        });
    }

    void Send(Reply reply, bool keepAlive) {
        _keepAlive = keepAlive;
        _reply = std::move(reply);
        const std::string_view bytes =
            _reply.bundle ? std::string_view(_reply.bundle->bytes) : std::string_view(_reply.text);
        _response.emplace(_reply.status, 11);
        _response->set(http::field::content_type,
                       _reply.bundle ? "application/zip" : "application/json");
        if (_reply.retryAfterSeconds > 0) {
            _response->set(http::field::retry_after, std::to_string(_reply.retryAfterSeconds));
        }
        _response->body() = {bytes.data(), bytes.size()};
        _response->keep_alive(_keepAlive);
        _response->prepare_payload();
        _serializer.emplace(*_response);
        _stretchWritten = 0;
        Socket().expires_after(StretchDeadline());
        Write();
    }

    std::chrono::milliseconds StretchDeadline() const {
        const double seconds =
            double(DownloadStretch) / double(_server.Limits().minDownloadBytesPerSecond);
        return std::chrono::milliseconds(static_cast<std::int64_t>(seconds * 1000.0));
    }

    void Write() {
        _serializer->limit(DownloadStretch);
        http::async_write_some(
            _stream, *_serializer,
            [self = this->shared_from_this()](beast::error_code error, std::size_t size) {
                if (error) return;
                // The deadline is renewed only for a whole stretch, so a trickle cannot hold it.
                self->_stretchWritten += size;
                if (self->_stretchWritten >= DownloadStretch) {
                    self->_stretchWritten = 0;
                    self->Socket().expires_after(self->StretchDeadline());
                }
                if (!self->_serializer->is_done()) return self->Write();
                self->_serializer.reset();
                self->_response.reset();
                self->_reply = {};
                if (!self->_keepAlive) return self->Close();
                if (self->_buffer.size() == 0) self->_buffer.shrink_to_fit();
                self->_server.Wait(self, false);
                self->Socket().expires_after(self->_server.Limits().headerDeadline);
                self->ReadHeader();
            });
    }

    /// Unread bytes at a close would make the system reset the connection, and the client might
    /// lose the answer, so they are drained for a moment.
    void Close() {
        Socket().expires_after(GoodbyeDeadline);
        if constexpr (IsSecure) {
            _stream.async_shutdown([self = this->shared_from_this()](beast::error_code) {});
        } else {
            beast::error_code ignored;
            Socket().socket().shutdown(tcp::socket::shutdown_send, ignored);
            Drain();
        }
    }

    void Drain() {
        _stream.async_read_some(asio::buffer(_drained), [self = this->shared_from_this()](
                                                            beast::error_code error, std::size_t) {
            if (!error) self->Drain();
        });
    }

    WebServer::Impl& _server;
    Stream _stream;
    const std::string _address;
    const std::shared_ptr<void> _slot;
    beast::flat_buffer _buffer{MaxHeaderSize + MaxBodySize};
    std::optional<http::request_parser<http::string_body>> _parser;
    http::response<http::empty_body> _continue;
    unsigned _requestCount = 0;
    bool _keepAlive = false;
    Reply _reply;
    std::optional<http::response<http::span_body<const char>>> _response;
    std::optional<http::response_serializer<http::span_body<const char>>> _serializer;
    std::size_t _stretchWritten = 0;
    std::array<char, 4096> _drained{};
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
                                    ReservedFiles) {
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
    ReserveSocketRecords(_network, std::min(_maxConnectionCount, MaxReservedSocketRecords));
    Accept();
    Sweep();
    for (std::size_t i = 0; i < std::max<std::size_t>(settings.networkThreadCount, 1); ++i) {
        _networkThreads.emplace_back([this] { _network.run(); });
    }
}

WebServer::Impl::~Impl() {
    _network.stop();
    _networkThreads.clear();
    // Answers still being worked out go to sessions that the network holds.
    _routes.Join();
}

void WebServer::Impl::Accept() {
    _acceptor.async_accept(asio::make_strand(_network),
                           [this](beast::error_code error, tcp::socket socket) {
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

void WebServer::Impl::Speak(tcp::socket socket, std::string address, std::shared_ptr<void> slot,
                            Clock::time_point opened) {
    if (_tls) {
        using Secure = beast::ssl_stream<beast::tcp_stream>;
        std::make_shared<Session<Secure>>(*this, Secure(std::move(socket), *_tls),
                                          std::move(address), std::move(slot))
            ->Start(opened);
    } else {
        std::make_shared<Session<beast::tcp_stream>>(*this, beast::tcp_stream(std::move(socket)),
                                                     std::move(address), std::move(slot))
            ->Start(opened);
    }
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
