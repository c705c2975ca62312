#pragma once

#include "engine/scene/Ref.h"

#include <array>
#include <bit>
#include <functional>
#include <memory>
#include <tuple>
#include <typeinfo>
#include <vector>

namespace engine {

/// What tells one handler from another: its owner, and its method or the lambda's place in the
/// code.
struct HandlerId {
    using MethodBits = std::array<std::uintptr_t, 2>;

    Lifetime owner;
    const std::type_info* type = nullptr;
    MethodBits method{};

    template <class Handler>
    static HandlerId Of(const Tracked* owner, const Handler& handler) {
        HandlerId id{owner->GetLifetime(), &typeid(Handler)};
        if constexpr (std::is_member_function_pointer_v<Handler>) {
            id.method = std::bit_cast<MethodBits>(handler);
        }
        return id;
    }

    bool operator==(const HandlerId&) const = default;
};

/// The untyped part of a `Signal`.
class HandlerList {
public:
    using Call = std::function<void(const void* arguments)>;

    void Add(const HandlerId& id, Call call);
    void Remove(const HandlerId& id);
    void RemoveAll(const Tracked* owner);
    void Clear() { _entries.reset(); }
    void Raise(const void* arguments) const;
    /// Also those whose owner is gone and that no change has swept out yet.
    std::size_t Count() const { return _entries ? _entries->size() : 0; }

private:
    struct Entry {
        HandlerId id;
        Call call;
    };

    std::vector<Entry>& Edit();

    // A raise holds on to the list that it began with, so handlers may change it freely.
    std::shared_ptr<std::vector<Entry>> _entries;
};

/// A list of handlers, called in the order they were added. Each belongs to an owner and is never
/// called once that is gone, so there is no need to remove it on destruction. Adding a handler
/// twice does nothing; adding or removing during a raise takes effect after it.
///
///     slider.ValueChanged.Add(this, &Volume::HandleSlide);
template <class... Args>
class Signal {
public:
    /// `handler` is a method of `owner` or a lambda; it takes all the arguments or none.
    template <class Owner, class Handler>
    void Add(Owner* owner, Handler handler) {
        _handlers.Add(HandlerId::Of(owner, handler), Wrap(owner, handler));
    }
    template <class Method>
    void Remove(const Tracked* owner, Method method) {
        _handlers.Remove(HandlerId::Of(owner, method));
    }
    void RemoveAll(const Tracked* owner) { _handlers.RemoveAll(owner); }
    void Clear() { _handlers.Clear(); }

    void Raise(const Args&... arguments) const {
        const Arguments packed(arguments...);
        _handlers.Raise(&packed);
    }

private:
    friend class MessageRouter;
    using Arguments = std::tuple<const Args&...>;

    template <class Owner, class Handler>
    static HandlerList::Call Wrap([[maybe_unused]] Owner* owner, Handler handler) {
        return [=]([[maybe_unused]] const void* packed) mutable {
            if constexpr (std::is_invocable_v<Handler, const Args&...>) {
                std::apply(handler, *static_cast<const Arguments*>(packed));
            } else if constexpr (std::is_invocable_v<Handler>) {
                handler();
            } else if constexpr (std::is_invocable_v<Handler, Owner*>) {
                (owner->*handler)();
            } else {
                std::apply([&](const Args&... arguments) { (owner->*handler)(arguments...); },
                           *static_cast<const Arguments*>(packed));
            }
        };
    }

    HandlerList _handlers;
};

} // namespace engine
