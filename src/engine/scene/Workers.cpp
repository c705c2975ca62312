#include "engine/scene/Workers.h"

namespace engine {

Workers::~Workers() {
    {
        const std::lock_guard lock(_mutex);
        _isStopping = true;
    }
    _wake.notify_all();
    for (std::thread& thread : _threads) {
        thread.join();
    }
}

void Workers::Queue(std::function<void()> work) {
    {
        const std::lock_guard lock(_mutex);
        _queue.push_back(std::move(work));
        // One more while all are busy, so that no work waits behind another.
        if (std::ssize(_threads) < ThreadCount && _queue.size() > _idleCount) {
            _threads.emplace_back([this] { Serve(); });
        }
    }
    _wake.notify_one();
}

void Workers::Serve() {
    std::unique_lock lock(_mutex);
    for (;;) {
        ++_idleCount;
        _wake.wait(lock, [this] { return _isStopping || !_queue.empty(); });
        --_idleCount;
        if (_queue.empty()) return;
        std::function<void()> work = std::move(_queue.front());
        _queue.pop_front();
        lock.unlock();
        // A packaged task keeps what its work throws for whoever waits.
        work();
        lock.lock();
    }
}

} // namespace engine
