/*
 * Chooses the work for each request by method and path, and runs it on a pool of threads.
 * `Dispatch` asks `Route` for a job, lets its screen refuse it early, limits how many hashing jobs
 * may be pending, and posts the rest. Whatever the job returns or throws becomes a `Reply` handed
 * to `done`. Refusals keep their own status, an outage of the store gives 503 and other exceptions
 * 500. The count of pending hashes and the outage flag are atomic, as several threads change them.
 */
#include "server/WebRoutes.h"

#include "engine/core/Log.h"

#include <boost/asio/post.hpp>

#include <algorithm>

namespace server {
namespace {

namespace http = boost::beast::http;
using engine::Json;

/// What a client is told to wait while the store cannot be reached: the time a database server
/// takes to restart.
constexpr int OutageRetrySeconds = 5;
constexpr std::string_view PlayerPath = "/api/player/";
constexpr std::string_view BundlePath = "/scenarios/";

Reply Answer(const Json& body) {
    return {.text = body.Dump()};
}

} // namespace

Reply Refuse(http::status status, std::string_view reason, int retryAfterSeconds) {
    return {.status = status,
            .text = Json::Object({{"error", reason}}).Dump(),
            .retryAfterSeconds = retryAfterSeconds};
}

Reply Refuse(Status status, std::string_view reason, int retryAfterSeconds) {
    // The values of `Status` are the HTTP codes themselves, so the cast needs no table.
    return Refuse(static_cast<http::status>(status), reason, retryAfterSeconds);
}

WebRoutes::WebRoutes(const WebSettings& settings)
    : _accounts(Store{settings.dataFolder, settings.postgresqlUri}),
      _authors(Store{settings.dataFolder, settings.postgresqlUri}), _shelf(settings.bundleFolders),
      _maxQueuedHashes(settings.limits.queuedHashes), _workers(settings.workerThreadCount),
      _hashers(settings.hashThreadCount) {}

void WebRoutes::Join() {
    // Joining lets the jobs already posted run to their end instead of dropping them. They use
    // this object's members, so it must outlive them.
    _workers.join();
    _hashers.join();
}

void WebRoutes::Dispatch(Request request, std::function<void(Reply)> done) {
    // The job's functions hold references into the request, so it must stay at one address until
    // they have run; `work` keeps a share of it for that.
    const auto shared = std::make_shared<const Request>(std::move(request));
    Job job = Route(*shared);
    bool isTrusted = false;
    try {
        // This runs on the caller's thread, so a screen should stay quick. Jobs without one count
        // as strangers.
        if (job.screen) isTrusted = job.screen();
    } catch (const Refusal& refusal) {
        return done(Refuse(refusal.GetStatus(), refusal.what(), refusal.RetryAfterSeconds()));
    }
    // A client the service knows may wait behind a full queue of strangers.
    const std::size_t queueLimit = (isTrusted ? 2 : 1) * _maxQueuedHashes;
    // Adding before comparing keeps two threads from both taking the last place. The count
    // includes hashes that are running: with a limit of 10, a stranger is refused when 10 are
    // pending, a known client only when 20 are. A refused job takes its own count back.
    if (job.pool == Pool::Hashers && ++_queuedHashes > queueLimit) {
        --_queuedHashes;
        return done(Refuse(Status::ServiceUnavailable, "The server is busy; try again soon", 1));
    }
    const auto work = [this, shared, run = std::move(job.run), readsStore = job.readsStore,
                       done = std::move(done)] {
        try {
            Reply reply = run();
            // `exchange` returns the former value, so of many answers that arrive together just
            // one logs the change. The flag is left alone by answers that never asked the store,
            // as they prove nothing about it.
            if (readsStore && reply.hasAskedStore && _isStoreOut.exchange(false)) {
                engine::Log::Info("The store can be reached again");
            }
            done(std::move(reply));
        } catch (const Refusal& refusal) {
            // `Refusal` derives from std::runtime_error, so it must be caught before
            // std::exception, or a client's mistake would be answered 500.
            done(Refuse(refusal.GetStatus(), refusal.what(), refusal.RetryAfterSeconds()));
        } catch (const Outage& outage) {
            if (!_isStoreOut.exchange(true)) {
                engine::Log::Error("The store cannot be reached, so requests are answered 503: {}",
                                   outage.what());
            }
            done(Refuse(Status::ServiceUnavailable,
                        "The server cannot reach its store; try again soon", OutageRetrySeconds));
        } catch (const std::exception& error) {
            // The details go to the log alone; the client gets a general sentence.
            engine::Log::Error("A request failed: {}", error.what());
            done(Refuse(Status::InternalError, "The server has a problem"));
        }
    };
    if (job.pool == Pool::Workers) return boost::asio::post(_workers, work);
    boost::asio::post(_hashers, [this, work] {
        work();
        // Counted off only after the work, so a hash holds its place while it runs and not just
        // while it waits.
        --_queuedHashes;
    });
}

WebRoutes::Job WebRoutes::Route(const Request& request) {
    const std::string& path = request.path;
    // Parsing is put off until the job or its screen calls this. `Route` runs outside the `try`
    // blocks of `Dispatch`, where a `Refusal` over a bad body would not become a reply.
    const auto body = [&request] { return RequestBody::Parse(request.body); };
    if (request.method == "POST") {
        // The rest of the path must be one or more letters from a to z: "/api/player/login" passes
        // on "login", while "/api/player/Login" and "/api/player/a/b" end as not found.
        if (path.starts_with(PlayerPath) && path.size() > PlayerPath.size() &&
            std::ranges::all_of(path.substr(PlayerPath.size()),
                                [](char c) { return c >= 'a' && c <= 'z'; })) {
            return {Pool::Workers, [this, &request, body] {
                        return Answer(_accounts.Handle(request.path.substr(PlayerPath.size()),
                                                       request.authorization, body(),
                                                       request.address));
                    }};
        }
        if (path == "/api/register") {
            return {Pool::Hashers, [this, &request, body] {
                        const RequestBody parsed = body();
                        // Answered before `Register` is called, and marked as not having asked the
                        // store, so that it cannot end a recorded outage.
                        if (std::optional<Json> refused = AuthorAccounts::RefuseAtOnce(parsed)) {
                            return Reply{.text = refused->Dump(), .hasAskedStore = false};
                        }
                        return Answer(_authors.Register(parsed, request.address));
                    }};
        }
        if (path == "/api/login") {
            // The body is parsed twice, once for the screen and again for the login itself, as the
            // two run at different times and share only the request.
            return {.pool = Pool::Hashers,
                    .run = [this, &request,
                            body] { return Answer(_authors.Login(body(), request.address)); },
                    .screen = [this, &request,
                               body] { return _authors.ScreenLogin(body(), request.address); }};
        }
    } else if (request.method == "GET") {
        if (path == "/api/list") {
            // Without a named pool the job goes to the workers. It reads only the shelf, so its
            // success says nothing about the store.
            return {.run =
                        [this] {
                            return Answer(
                                Json::Object({{"Scenarios", _shelf.List()}, {"ErrorMessage", ""}}));
                        },
                    .readsStore = false};
        }
        if (path.starts_with(BundlePath) && path.size() > BundlePath.size()) {
            return {.run =
                        [this, &request] {
                            // The name is never used as a path.
                            auto bundle = _shelf.Find(
                                std::string_view(request.path).substr(BundlePath.size()));
                            if (!bundle) throw Refusal(Status::NotFound, "No such scenario");
                            return Reply{.bundle = std::move(bundle)};
                        },
                    .readsStore = false};
        }
    }
    // A known path with the wrong method also ends here, so a GET of "/api/login" is answered 404.
    // Throwing inside the job lets `Dispatch` build the reply as for other refusals.
    return {Pool::Workers, []() -> Reply { throw Refusal(Status::NotFound, "No such page"); }};
}

} // namespace server
