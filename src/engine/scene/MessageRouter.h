#pragma once

#include "engine/scene/Services.h"
#include "engine/scene/Signal.h"

#include <map>
#include <typeindex>

namespace engine {

/// Delivers each message to the handlers of its exact class, at once and by the rules of `Signal`.
/// Owners on inactive objects still receive. An exception in a handler is logged and ends the
/// raise.
class MessageRouter : public Tracked {
public:
    /// `handler` is a method of `owner` or a lambda; it takes `const Message&` or nothing.
    template <class Message, class Owner, class Handler>
    void AddHandler(Owner* owner, Handler handler) {
        _handlers[typeid(Message)].Add(HandlerId::Of(owner, handler),
                                       Signal<Message>::Wrap(owner, handler));
    }
    template <class Message, class Method>
    void RemoveHandler(const Tracked* owner, Method method) {
        _handlers[typeid(Message)].Remove(HandlerId::Of(owner, method));
    }
    template <class Message>
    void Raise(const Message& message) const {
        const typename Signal<Message>::Arguments arguments(message);
        Raise(typeid(Message), &arguments);
    }
    /// Drops every handler.
    void Reset() { _handlers.clear(); }
    /// Of all classes, for statistics.
    std::size_t CountHandlers() const;

private:
    void Raise(const std::type_info& type, const void* arguments) const;

    std::map<std::type_index, HandlerList> _handlers;
};

/// The registered router's operations. Without a router they do nothing.
///
///     Messages::Subscribe<SceneChangingMessage>(this, &MusicManager::HandleSceneChanging);
///     Messages::Raise(ShowTipMessage{.TipText = text});
namespace Messages {

template <class Message, class Owner, class Handler>
void Subscribe(Owner* owner, Handler handler) {
    if (auto* router = Services::Find<MessageRouter>()) router->AddHandler<Message>(owner, handler);
}

template <class Message, class Method>
void Unsubscribe(const Tracked* owner, Method method) {
    if (auto* router = Services::Find<MessageRouter>())
        router->RemoveHandler<Message>(owner, method);
}

template <class Message>
void Raise(const Message& message) {
    if (const auto* router = Services::Find<MessageRouter>()) router->Raise(message);
}

} // namespace Messages
} // namespace engine
