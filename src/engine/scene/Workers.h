#pragma once

#include "engine/scene/System.h"

#include <condition_variable>
#include <deque>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <thread>
#include <type_traits>
#include <vector>

namespace engine {

/// Threads that outlast scenes, for the work that loading hands off: parsing a terrain, rebuilding
/// navigation, painting the ground. A thread made for each piece of work would leave the allocator
/// a heap of its own each time, which it keeps. They start when first given work, and finish all
/// that they were given before the world goes.
class Workers : public System {
public:
    /// As many as the kinds of navigation mesh that are rebuilt side by side, and one to spare for
    /// the ground.
    static constexpr int ThreadCount = 3;

    Workers() = default;
    ~Workers() override;
    Workers(const Workers&) = delete;
    Workers& operator=(const Workers&) = delete;

    /// Starts `work` on one of the threads; its result, or what it threw, comes through the future.
    template <class Work>
    std::future<std::invoke_result_t<Work>> Start(Work work) {
        using Result = std::invoke_result_t<Work>;
        auto task = std::make_shared<std::packaged_task<Result()>>(std::move(work));
        std::future<Result> result = task->get_future();
        Queue([task] { (*task)(); });
        return result;
    }

    /// How many threads have been started so far.
    int StartedCount() const { return static_cast<int>(_threads.size()); }

private:
    void Queue(std::function<void()> work);
    void Serve();

    std::mutex _mutex;
    std::condition_variable _wake;
    std::deque<std::function<void()>> _queue;
    /// Those that wait for work.
    std::size_t _idleCount = 0;
    bool _isStopping = false;
    std::vector<std::thread> _threads;
};

} // namespace engine
