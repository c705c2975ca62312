#pragma once

#include "server/Requests.h"
#include "server/WebServer.h"
#include "server/accounts/AccountService.h"
#include "server/scenarios/AuthorAccounts.h"
#include "server/scenarios/ScenarioShelf.h"

#include <boost/asio/thread_pool.hpp>
#include <boost/beast/http/status.hpp>

#include <atomic>
#include <functional>
#include <memory>
#include <string>

/// What the web service answers to each request, whichever connection brought it.
namespace server {

/// What the routes see of a request.
struct Request {
    std::string method;
    /// Without the query, its escapes decoded.
    std::string path;
    std::string authorization;
    std::string body;
    std::string address;
};

struct Reply {
    boost::beast::http::status status = boost::beast::http::status::ok;
    std::string text;
    /// Sent in place of the text.
    std::shared_ptr<const OfferedBundle> bundle;
    int retryAfterSeconds = 0;
    /// False for an answer worked out without the store, which tells nothing of an outage.
    bool hasAskedStore = true;
};

Reply Refuse(boost::beast::http::status status, std::string_view reason, int retryAfterSeconds = 0);
Reply Refuse(Status status, std::string_view reason, int retryAfterSeconds = 0);

/// The accounts, the authors and the shelf of scenarios, each request answered on a pool of
/// threads of its kind, so that slow password hashing delays only logins.
class WebRoutes {
public:
    explicit WebRoutes(const WebSettings& settings);

    /// Works out the answer off the caller's thread and hands it to `done` there.
    void Dispatch(Request request, std::function<void(Reply)> done);
    /// Waits for the answers being worked out.
    void Join();

private:
    /// A request's answer is worked out on one of these; a slow one delays only its kind.
    enum class Pool { Workers, Hashers };

    struct Job {
        Pool pool = Pool::Workers;
        std::function<Reply()> run;
        /// Runs before the job waits for its pool, so that what it refuses waits for nothing:
        /// throws a `Refusal`, or tells whether the job may wait beyond the pool's queue.
        std::function<bool()> screen;
        /// Whether its answer tells that the store can be reached.
        bool readsStore = true;
    };

    Job Route(const Request& request);

    AccountService _accounts;
    AuthorAccounts _authors;
    ScenarioShelf _shelf;
    const std::size_t _maxQueuedHashes;
    std::atomic<std::size_t> _queuedHashes = 0;
    /// An outage is logged once as it begins and once as it ends, however many requests meet it.
    std::atomic<bool> _isStoreOut = false;
    boost::asio::thread_pool _workers;
    boost::asio::thread_pool _hashers;
};

} // namespace server
