#include "server/WebServer.h"

#include "engine/core/Log.h"

#include <httplib.h>

namespace server {
namespace {

using engine::Json;
using httplib::Request;
using httplib::Response;

constexpr std::size_t MaxBodySize = 4096;
constexpr std::size_t MaxPathSize = 512;
constexpr std::time_t IdleSeconds = 2;

void Answer(Response& response, const Json& body) {
    response.set_content(body.Dump(), "application/json");
}

void Refuse(Response& response, Status status, std::string_view reason) {
    response.status = static_cast<int>(status);
    Answer(response, Json::Object({{"error", reason}}));
}

void AnswerFailure(const Request&, Response& response, std::exception_ptr failure) {
    try {
        std::rethrow_exception(failure);
    } catch (const Refusal& refusal) {
        Refuse(response, refusal.GetStatus(), refusal.what());
    } catch (const std::exception& error) {
        engine::Log::Error("A request failed: {}", error.what());
        Refuse(response, Status::InternalError, "The server has a problem");
    }
}

/// Runs before the body is read. The library bounds only plain bodies of a declared length.
httplib::Server::HandlerResponse Screen(const Request& request, Response&) {
    if (request.path.size() > MaxPathSize)
        throw Refusal(Status::UriTooLong, "The path is too long");
    if (request.method != "GET" && !request.has_header("Content-Length")) {
        throw Refusal(Status::LengthRequired, "The body needs a length");
    }
    for (const char* header : {"Transfer-Encoding", "Content-Encoding", "Range"}) {
        if (request.has_header(header)) {
            throw Refusal(Status::BadRequest, fmt::format("{} is not supported", header));
        }
    }
    return httplib::Server::HandlerResponse::Unhandled;
}

std::string BearerOf(const Request& request) {
    constexpr std::string_view Scheme = "Bearer ";
    const std::string header = request.get_header_value("Authorization");
    return header.starts_with(Scheme) ? header.substr(Scheme.size()) : "";
}

void SendBundle(Response& response, std::shared_ptr<const OfferedBundle> bundle) {
    if (!bundle) throw Refusal(Status::NotFound, "No such scenario");
    response.set_content_provider(
        bundle->bytes.size(), "application/zip",
        [bundle](std::size_t offset, std::size_t length, httplib::DataSink& sink) {
            return sink.write(bundle->bytes.data() + offset, length);
        });
}

std::unique_ptr<httplib::Server> MakeServer(const std::optional<Certificate>& certificate) {
    if (!certificate) return std::make_unique<httplib::Server>();
    const auto& [certificateFile, keyFile] = *certificate;
    auto server = std::make_unique<httplib::SSLServer>(certificateFile.c_str(), keyFile.c_str());
    if (!server->is_valid()) {
        throw engine::Error("Cannot use the certificate {} with the key {}",
                            certificateFile.string(), keyFile.string());
    }
    return server;
}

} // namespace

WebServer::WebServer(const WebSettings& settings)
    : _accounts(Store{settings.dataFolder, settings.postgresqlUri}),
      _authors(Store{settings.dataFolder, settings.postgresqlUri}), _shelf(settings.bundleFolders),
      _isSecure(settings.certificate.has_value()), _http(MakeServer(settings.certificate)) {
    _http->new_task_queue = [count = settings.threadCount] {
        return std::make_unique<httplib::ThreadPool>(count).release();
    };
    // A connection occupies a thread, so each carries one request.
    _http->set_keep_alive_max_count(1).set_keep_alive_timeout(IdleSeconds).set_tcp_nodelay(true);
    _http->set_payload_max_length(MaxBodySize);
    _http->set_pre_routing_handler(&Screen).set_exception_handler(&AnswerFailure);
    RouteAccounts();
    RouteScenarios();
    Listen(settings);
}

WebServer::~WebServer() {
    // Stopping has no effect until the thread has begun to listen.
    while (!_http->is_running()) {
        if (_listening.wait_for(std::chrono::milliseconds(1)) == std::future_status::ready) return;
    }
    _http->stop();
    _listening.wait();
}

std::string WebServer::LocalUrl() const {
    return fmt::format("{}://127.0.0.1:{}", _isSecure ? "https" : "http", _port);
}

void WebServer::RouteAccounts() {
    _http->Post("/api/player/([a-z]+)", [this](const Request& request, Response& response) {
        Answer(response, _accounts.Handle(request.matches.str(1), BearerOf(request),
                                          RequestBody::Parse(request.body)));
    });
}

void WebServer::RouteScenarios() {
    _http->Get("/api/list", [this](const Request&, Response& response) {
        Answer(response, Json::Object({{"Scenarios", _shelf.List()}, {"ErrorMessage", ""}}));
    });
    _http->Get("/scenarios/(.+)", [this](const Request& request, Response& response) {
        SendBundle(response, _shelf.Find(request.matches.str(1)));
    });
    _http->Post("/api/register", [this](const Request& request, Response& response) {
        Answer(response, _authors.Register(RequestBody::Parse(request.body)));
    });
    _http->Post("/api/login", [this](const Request& request, Response& response) {
        Answer(response, _authors.Login(RequestBody::Parse(request.body)));
    });
}

void WebServer::Listen(const WebSettings& settings) {
    // The library's own options would let a second server share the port unnoticed.
    const auto listener = std::make_shared<int>(-1);
    _http->set_socket_options([listener](int socket) {
        const int on = 1;
        setsockopt(socket, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
        *listener = socket;
    });
    int port = settings.port;
    if (port == 0) {
        port = _http->bind_to_any_port(settings.bindAddress);
    } else if (!_http->bind_to_port(settings.bindAddress, port)) {
        port = -1;
    }
    if (port < 0) {
        throw engine::Error("Cannot listen on TCP {}:{}", settings.bindAddress, settings.port);
    }
    _port = static_cast<std::uint16_t>(port);
    // The library is built to let only five connections queue.
    listen(*listener, SOMAXCONN);
    _listening = std::async(std::launch::async, [this] { return _http->listen_after_bind(); });
}

} // namespace server
