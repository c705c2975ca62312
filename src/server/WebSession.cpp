/*
 * Carries one client connection from its socket to its last byte. Speak wraps the socket in a
 * plain or a TLS stream and starts a Session, which reads the headers, screens them, reads the
 * body and hands the request to the server. The reply is posted back to the stream's executor,
 * sent in timed stretches, and followed by the next header read or by the close. Each pending
 * callback holds a shared pointer to the session, so a chain that starts no further operation ends
 * the connection. Parser, buffer, reply and response are members because the asynchronous calls
 * refer to them after the calling method has returned.
 */
#include "server/Requests.h"
#include "server/WebConnections.h"

#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/ssl.hpp>

#include <array>

namespace server {
namespace {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
namespace ssl = asio::ssl;
using tcp = asio::ip::tcp;

constexpr std::size_t MaxBodySize = 4096;
// Measured on the path as it was sent, still escaped and without its query, so "%41" counts as
// three bytes.
constexpr std::size_t MaxPathSize = 512;
constexpr std::uint32_t MaxHeaderSize = 16 << 10;
/// A download is timed over stretches of this many bytes.
constexpr std::size_t DownloadStretch = 64 << 10;
constexpr unsigned MaxRequestsPerConnection = 100;
/// For the last words of a connection, which drain what the client still sends.
constexpr auto GoodbyeDeadline = std::chrono::seconds(2);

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
        // An escape needs two more characters: in "%4" the index 0 + 2 reaches the size 2 and the
        // path is refused, while "%41" passes.
        if (i + 2 >= path.size() || HexDigit(path[i + 1]) < 0 || HexDigit(path[i + 2]) < 0) {
            return std::nullopt;
        }
        // "%2F" gives 2 * 16 + 15 = 47, a slash. The result is not decoded again, so "%2541"
        // becomes "%41".
        text += static_cast<char>(HexDigit(path[i + 1]) * 16 + HexDigit(path[i + 2]));
        i += 2;
    }
    return text;
}

std::string_view View(beast::string_view text) {
    return {text.data(), text.size()};
}

// The scheme is matched with its exact case and one space. A missing header or another scheme
// gives an empty string.
std::string BearerOf(std::string_view header) {
    constexpr std::string_view Scheme = "Bearer ";
    return header.starts_with(Scheme) ? std::string(header.substr(Scheme.size())) : "";
}

/// One connection: TLS when `Stream` is an `ssl_stream`. It lives as long as an operation of its
/// own is under way, each with a deadline, so a client that stops costs only its connection.
template <class Stream>
class Session : public Unfinished, public std::enable_shared_from_this<Session<Stream>> {
public:
    static constexpr bool IsSecure = !std::is_same_v<Stream, beast::tcp_stream>;

    Session(WebServer::Impl& server, Stream stream, std::string address, std::shared_ptr<void> slot)
        : _server(server), _stream(std::move(stream)), _address(std::move(address)),
          _slot(std::move(slot)) {}
    // Dispatch has already called Finish for a session whose request arrived whole, so Finish must
    // bear a second call for the same session.
    ~Session() override { _server.Finish(*this); }

    // Posted to the stream's executor because the caller may be on another thread. Closing makes
    // the pending operation fail, its callback starts nothing new, and the last reference to the
    // session goes with it.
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
        // One fixed moment covers the handshake and the headers together, as neither renews it:
        // with a limit of 10 s and a start 4 s after the opening, 6 s are left for both.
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
        // A parser reads a single message, so each request gets a new one. The buffer stays, since
        // it may already hold the beginning of the next request.
        _parser.emplace();
        _parser->header_limit(MaxHeaderSize);
        _parser->body_limit(MaxBodySize);
        http::async_read_header(
            _stream, _buffer, *_parser,
            [self = this->shared_from_this()](beast::error_code error, std::size_t) {
                self->OnHeader(error);
            });
    }

    // Refusals from here close the connection: the rest of the request is unread and would
    // otherwise be parsed as the next one.
    void OnHeader(beast::error_code error) {
        if (error == http::error::header_limit) {
            return Send(
                Refuse(http::status::request_header_fields_too_large, "The headers are too large"),
                false);
        }
        // The header read can already end this way, because the parser compares the declared
        // length with its body limit.
        if (error == http::error::body_limit) {
            return Send(Refuse(Status::PayloadTooLarge, "The body is too large"), false);
        }
        // The error bad_target serves only to name the category of HTTP errors; socket errors and
        // timeouts belong to others. The two exceptions are in that category too, but mean that
        // the client closed.
        if (error) {
            // A client that went or stopped is not told; one that sent nonsense is.
            const bool isNonsense =
                error.category() == http::make_error_code(http::error::bad_target).category() &&
                error != http::error::end_of_stream && error != http::error::partial_message;
            if (isNonsense) Send(Refuse(Status::BadRequest, "The request is malformed"), false);
            return;
        }

        // Screening comes before the "100 Continue", so a client that waits for it learns of a
        // refusal without sending its body.
        if (const auto refusal = Screen()) return Send(*refusal, false);
        Socket().expires_after(_server.Limits().bodyDeadline);
        if (beast::iequals(_parser->get()[http::field::expect], "100-continue")) {
            // Kept in a member because the write refers to it until its callback runs.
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
        // This holds for every method but GET, even one without a body. A chunked POST is
        // therefore answered here for its missing length, and a chunked GET by the check below.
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
        // The request is whole, so the session leaves the server's unfinished ones until Write
        // calls Wait for the next request.
        _server.Finish(*this);
        auto& message = _parser->get();
        const std::string_view target = View(message.target());
        // The query is cut off before unescaping, so an escaped question mark, "%3F", stays part
        // of the path.
        const auto path = Unescape(target.substr(0, target.find('?')));
        // The hundredth request gives 100 < 100, which is false, so its answer is the connection's
        // last.
        _keepAlive = message.keep_alive() && ++_requestCount < MaxRequestsPerConnection;
        if (!path) return Send(Refuse(Status::BadRequest, "The path is malformed"), false);

        Request request{.method = std::string(message.method_string()),
                        .path = *path,
                        .authorization = BearerOf(View(message[http::field::authorization])),
                        .body = std::move(message.body()),
                        .address = _address};
        // No socket operation is pending now, so this callback alone keeps the session alive. It
        // may run on a worker's thread, hence the post before any member is touched.
        _server.Dispatch(std::move(request), [self = this->shared_from_this()](Reply reply) {
            asio::post(self->_stream.get_executor(), [self, reply = std::move(reply)]() mutable {
                self->Send(std::move(reply), self->_keepAlive);
            });
        });
    }

    void Send(Reply reply, bool keepAlive) {
        _keepAlive = keepAlive;
        // The reply must be in its member before the views are taken: the response body only
        // points into it, and the serializer in turn refers to the response.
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
        // Sets the content length from the body, so the body has to be in place first.
        _response->prepare_payload();
        _serializer.emplace(*_response);
        _stretchWritten = 0;
        Socket().expires_after(StretchDeadline());
        Write();
    }

    // With the default of 16 KB a second, 64 KB get 4000 ms. The division is in floating point to
    // keep fractions: 100000 bytes a second give 655 ms.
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
                // The surplus is dropped: two writes of 40 KB renew the deadline once and count
                // from zero again. A last piece shorter than a stretch has only what remains of
                // the current deadline.
                if (self->_stretchWritten >= DownloadStretch) {
                    self->_stretchWritten = 0;
                    self->Socket().expires_after(self->StretchDeadline());
                }
                if (!self->_serializer->is_done()) return self->Write();
                // Taken down in the reverse order of Send, since each of the three refers to the
                // one after it.
                self->_serializer.reset();
                self->_response.reset();
                self->_reply = {};
                if (!self->_keepAlive) return self->Close();
                // An empty buffer gives its memory back while the connection waits; one with bytes
                // left holds the start of the next request.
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
        // The TLS shutdown sends its closing message and waits for the client's, within the
        // deadline set above.
        if constexpr (IsSecure) {
            _stream.async_shutdown([self = this->shared_from_this()](beast::error_code) {});
        } else {
            beast::error_code ignored;
            Socket().socket().shutdown(tcp::socket::shutdown_send, ignored);
            Drain();
        }
    }

    // Reads and discards until the client closes or the deadline passes. Reading does not renew
    // the deadline, so a client that keeps sending cannot prolong it.
    void Drain() {
        _stream.async_read_some(asio::buffer(_drained), [self = this->shared_from_this()](
                                                            beast::error_code error, std::size_t) {
            if (!error) self->Drain();
        });
    }

    // Must outlive every session, as the destructor still calls it.
    WebServer::Impl& _server;
    Stream _stream;
    const std::string _address;
    const std::shared_ptr<void> _slot;
    // At most 16384 + 4096 = 20480 bytes, room for the largest headers and body together.
    beast::flat_buffer _buffer{MaxHeaderSize + MaxBodySize};
    std::optional<http::request_parser<http::string_body>> _parser;
    http::response<http::empty_body> _continue;
    unsigned _requestCount = 0;
    bool _keepAlive = false;
    // Declared before the response and the serializer, so that it is destroyed after them.
    Reply _reply;
    std::optional<http::response<http::span_body<const char>>> _response;
    std::optional<http::response_serializer<http::span_body<const char>>> _serializer;
    std::size_t _stretchWritten = 0;
    std::array<char, 4096> _drained{};
};

} // namespace

// Nobody here keeps the session: once Start returns, only its pending operations and what the
// server retains hold it.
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

} // namespace server
