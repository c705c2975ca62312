// What a hostile accounts service answers, to each kind of request and with either kind of status.

#include "Fuzzer.h"
#include "engine/core/TemporaryFolder.h"
#include "engine/services/BackendClient.h"
#include "engine/services/HttpTransfer.h"

using namespace engine;

namespace {

int answerStatus = 0;
std::string_view answerText;

} // namespace

// These are linked in place of the transfer that uses the network.
HttpTransfer::HttpTransfer(std::shared_ptr<HttpRequest> request, HttpRequestOptions, HttpSettings)
    : _request(std::move(request)) {}

HttpTransfer::~HttpTransfer() = default;

void HttpTransfer::Publish() {
    _request->_statusCode = answerStatus;
    _request->_text = answerText;
    _request->_isDone = true;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const TemporaryFolder folder;
    static HttpClient http;
    static BackendClient backend(http, "https://service.invalid", folder / "secret");

    answerText = fuzz::AsText({data, size});
    for (const int status : {200, 400}) {
        answerStatus = status;
        int replyCount = 0;
        const auto count = [&](const BackendReply& reply) {
            fuzz::Require(status == 200 || reply.HasErrors(), "a refusal is never a success");
            ++replyCount;
        };
        backend.AuthenticateDevice("Name", count);
        backend.RequestAccountDetails(count);
        backend.RequestLeaderboard("Solo", 10, count);
        while (backend.IsBusy()) {
            http.Pump();
            backend.Pump();
        }
        fuzz::Require(replyCount == 3, "each request gets one reply");
    }
    return 0;
}
