/*
 * Queues calls to the accounts service and sends them one at a time as HTTP posts. A public method
 * packs its arguments as JSON and enqueues them with a handler; the call at the front is sent, and
 * `Pump` later takes it off, starts the next one and turns the answer into a typed reply. Failures
 * travel as text beside the answer, and an empty text means success.
 */
#include "engine/services/BackendClient.h"

#include "engine/core/Error.h"
#include "engine/services/DeviceSecret.h"

namespace engine {
namespace {

// The overload is chosen by the static reply type. A new type derived from `BackendReply` without
// a `Read` of its own would land here and keep its fields unfilled.
void Read(const Json&, BackendReply&) {}

void Read(const Json& answer, AuthenticationReply& reply) {
    reply.userId = answer["userId"].AsText();
    reply.displayName = answer["displayName"].AsText();
}

void Read(const Json& answer, AccountDetailsReply& reply) {
    reply.scriptData = answer.Get("scriptData", Json());
}

void Read(const Json& answer, LeaderboardReply& reply) {
    for (const Json& item : answer["rows"].Items()) {
        LeaderboardRow row{.userId = item.Get("userId", ""),
                           .userName = item.Get("userName", ""),
                           .data = item.Get("data", Json::Object())};
        // A rank that is missing or not an integer leaves the optional empty, and the row is still
        // kept.
        const Json* const rank = item.Find("rank");
        if (rank && rank->IsInteger()) row.rank = rank->As<std::int64_t>();
        reply.rows.push_back(std::move(row));
    }
}

template <class Reply>
Reply Failed(std::string_view reason) {
    Reply reply;
    reply.errors = Json::Object({{"error", reason}}).Dump();
    return reply;
}

template <class Reply>
Reply MakeReply(const Json& answer, const std::string& failure) {
    if (!failure.empty()) return Failed<Reply>(failure);
    try {
        Reply reply;
        Read(answer, reply);
        return reply;
    } catch (const Error& error) {
        // The half-filled reply is dropped for a fresh one, so a handler never sees errors
        // together with some of the fields.
        return Failed<Reply>(error.what());
    }
}

std::string RefusalOf(const HttpRequest& request) {
    try {
        // A body of {"error": "name taken"} gives "name taken" followed by the request's own error
        // in parentheses.
        return Json::Parse(request.Text(), "refusal")["error"].AsText() + " (" + request.Error() +
               ")";
    } catch (const Error&) {
        // Not from the service itself, but from a proxy, say.
        return request.Error();
    }
}

Json AnswerOf(const HttpRequest& request) {
    if (request.IsNetworkError()) throw Error("{}", request.Error());
    if (request.IsHttpError()) throw Error("{}", RefusalOf(request));
    return Json::Parse(request.Text(), "the service's answer");
}

} // namespace

BackendClient::BackendClient(HttpClient& http, std::string serviceUrl,
                             std::filesystem::path secretFile)
    : _http(http), _serviceUrl(std::move(serviceUrl)), _secretFile(std::move(secretFile)) {}

template <class Reply>
void BackendClient::Enqueue(std::string operation, const Json& body, Handler<Reply> handler) {
    // Wrapping the handler hides its reply type, so calls with different replies fit in one queue.
    // An empty handler is allowed: the call is still made and its answer ignored.
    auto deliver = [handler = std::move(handler)](const Json& answer, const std::string& failure) {
        if (handler) handler(MakeReply<Reply>(answer, failure));
    };
    _calls.push_back({std::move(operation), body.Dump(), std::move(deliver)});
    // A size of one means that nothing was under way. Otherwise `Pump` sends this call when its
    // turn comes.
    if (_calls.size() == 1) SendFirstCall();
}

void BackendClient::AuthenticateDevice(std::string_view displayName,
                                       Handler<AuthenticationReply> handler) {
    Enqueue("authenticate", Json::Object({{"displayName", displayName}}), std::move(handler));
}

void BackendClient::RequestAccountDetails(Handler<AccountDetailsReply> handler) {
    Enqueue("details", Json::Object(), std::move(handler));
}

void BackendClient::ChangeDisplayName(std::string_view displayName, Handler<BackendReply> handler) {
    Enqueue("rename", Json::Object({{"displayName", displayName}}), std::move(handler));
}

void BackendClient::LogEvent(std::string_view key, const Attributes& attributes,
                             Handler<BackendReply> handler) {
    Json values = Json::Object();
    for (const auto& [name, value] : attributes)
        values.Set(name, value);
    Enqueue("event", Json::Object({{"key", key}, {"attributes", values}}), std::move(handler));
}

void BackendClient::RequestLeaderboard(std::string_view code, int entryCount,
                                       Handler<LeaderboardReply> handler) {
    Enqueue("top", Json::Object({{"board", code}, {"count", entryCount}}), std::move(handler));
}

void BackendClient::RequestLeaderboardAroundMe(std::string_view code, int entryCount,
                                               Handler<LeaderboardReply> handler) {
    Enqueue("around", Json::Object({{"board", code}, {"count", entryCount}}), std::move(handler));
}

void BackendClient::SendFirstCall() {
    Call& call = _calls.front();
    try {
        if (_serviceUrl.empty()) throw Error("There is no service");
        // Loaded once and then reused. After a failed load it stays empty, so the next call tries
        // again.
        if (_secret.empty()) _secret = LoadDeviceSecret(_secretFile);
    } catch (const Error& error) {
        // The call stays at the front without a request, which `Pump` takes as finished, and the
        // stored failure becomes its reply.
        call.failure = error.what();
        return;
    }
    call.request = _http.Send({
        .url = _serviceUrl + "/api/player/" + call.operation,
        .method = "POST",
        .headers = {"Content-Type: application/json", "Authorization: Bearer " + _secret},
        .body = call.body,
    });
}

void BackendClient::Pump() {
    // The first pump that finds a call at the front only marks it; the second may deliver it. So a
    // call that failed inside `Enqueue` is not answered by the very next pump.
    if (_calls.empty() || !std::exchange(_calls.front().hasSeenPump, true)) return;
    if (const auto& request = _calls.front().request; request && !request->IsDone()) return;

    // The call leaves the queue before its handler runs, so the handler may enqueue more: on an
    // empty queue the new call is sent at once, otherwise it waits behind the one just started.
    Call call = std::move(_calls.front());
    _calls.pop_front();
    if (!_calls.empty()) SendFirstCall();

    Json answer;
    try {
        if (call.request) answer = AnswerOf(*call.request);
    } catch (const Error& error) {
        call.failure = error.what();
    }
    call.deliver(answer, call.failure);
}

} // namespace engine
