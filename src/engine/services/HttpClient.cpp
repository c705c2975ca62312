/*
 * Starts HTTP transfers and keeps them until they are done. The convenience methods only fill in
 * options for `Send`, which shares one request object between the caller and a new transfer;
 * `Pump` then publishes progress and results to it.
 */
#include "engine/services/HttpClient.h"

#include "engine/services/HttpTransfer.h"

#include <fmt/core.h>

namespace engine {

HttpClient::HttpClient(HttpSettings settings) : _settings(std::move(settings)) {}

// Defined here because the header only declares `HttpTransfer`, and destroying the owned transfers
// needs the complete type.
HttpClient::~HttpClient() = default;

std::shared_ptr<HttpRequest> HttpClient::Send(HttpRequestOptions options) {
    auto request = std::make_shared<HttpRequest>();
    _transfers.push_back(std::make_unique<HttpTransfer>(request, std::move(options), _settings));
    return request;
}

std::shared_ptr<HttpRequest> HttpClient::Get(std::string url) {
    return Send({.url = std::move(url)});
}

std::shared_ptr<HttpRequest> HttpClient::Post(std::string url, std::string body,
                                              std::string_view contentType) {
    return Send({.url = std::move(url),
                 .method = "POST",
                 .headers = {fmt::format("Content-Type: {}", contentType)},
                 .body = std::move(body)});
}

std::shared_ptr<HttpRequest> HttpClient::Download(std::string url, std::filesystem::path file,
                                                  std::uintmax_t maxSize) {
    return Send({.url = std::move(url), .downloadFile = std::move(file), .maxSize = maxSize});
}

void HttpClient::Pump() {
    for (const auto& transfer : _transfers)
        transfer->Publish();
    // Erased only after publishing, so a finished transfer has passed its result on before it
    // goes.
    std::erase_if(_transfers, [](const auto& transfer) { return transfer->IsDone(); });
}

void HttpClient::AwaitAnswers() const {
    // Waiting removes no transfer, so `IsBusy` stays true until a later `Pump`.
    for (const auto& transfer : _transfers)
        transfer->AwaitEnd();
}

} // namespace engine
