#pragma once

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <utility>

namespace engine {

/// Tells whether one particular `Tracked` thing still exists.
class Lifetime {
public:
    bool IsAlive() const { return _slot && *_slot == _generation; }

    /// Equal for the same thing, even after it is gone.
    bool operator==(const Lifetime&) const = default;

private:
    friend class Tracked;

    // Slots are never freed, only reused under a later generation.
    std::uint64_t* _slot = nullptr;
    std::uint64_t _generation = 0;
};

/// The base of everything that a `Ref` can remember or a handler can be tied to. Main thread only.
class Tracked {
public:
    Tracked();
    /// A copy is a thing of its own.
    Tracked(const Tracked&) : Tracked() {}
    Tracked& operator=(const Tracked&) { return *this; }
    virtual ~Tracked();

    Lifetime GetLifetime() const { return _lifetime; }

    /// How many tracked things exist now, for statistics.
    static std::size_t CountLive();

protected:
    /// Makes every `Ref` to this read as none, ahead of its memory being freed.
    void Expire();

private:
    Lifetime _lifetime;
};

/// Remembers an object, a component or an interface of one, and reads as none once that is
/// destroyed. It converts to and compares like a plain pointer, which is what to pass around
/// within one frame. Going through a `Ref` that is none throws.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) : _target(target) {
        if (target) _lifetime = dynamic_cast<const Tracked&>(*target).GetLifetime();
    }
    template <class U>
    requires(!std::same_as<U, T> && std::convertible_to<U*, T*>) Ref(const Ref<U>& other)
        : Ref(other.Get()) {}

    T* Get() const { return _lifetime.IsAlive() ? _target : nullptr; }
    operator T*() const { return Get(); }
    T* operator->() const { return &**this; }
    T& operator*() const;

    Lifetime GetLifetime() const { return _lifetime; }

private:
    T* _target = nullptr;
    Lifetime _lifetime;
};

[[noreturn]] void FailOnMissingTarget();

template <class T>
T& Ref<T>::operator*() const {
    if (!_lifetime.IsAlive()) FailOnMissingTarget();
    return *_target;
}

/// Wraps `callback` so that calling it does nothing once `owner` is gone: for late replies.
template <class Callback>
auto TiedTo(const Tracked* owner, Callback callback) {
    return [lifetime = owner->GetLifetime(),
            callback = std::move(callback)](auto&&... arguments) mutable {
        if (lifetime.IsAlive()) callback(std::forward<decltype(arguments)>(arguments)...);
    };
}

} // namespace engine
