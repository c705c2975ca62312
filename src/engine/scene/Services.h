#pragma once

#include "engine/scene/Ref.h"

#include <memory>
#include <typeinfo>

namespace engine {

/// The service locator: one instance for each exact class. Any look-up may give none, because the
/// scene being left runs on for a while after the reset.
class Services {
public:
    /// Replaces an earlier registration of `T`.
    template <class T>
    static void Register(T* instance) {
        Put(typeid(T), instance, nullptr);
    }
    /// The locator makes the instance at the first look-up, and owns it.
    template <class T>
    static void Register() {
        Put(typeid(T), nullptr, []() -> std::shared_ptr<Tracked> { return std::make_shared<T>(); });
    }
    template <class T>
    static T* Find() {
        return static_cast<T*>(Find(typeid(T)));
    }
    /// Forgets every registration.
    static void Reset();
    /// The classes registered now, for statistics.
    static std::size_t CountRegistered();

private:
    class Table;
    using Factory = std::shared_ptr<Tracked> (*)();

    static void Put(const std::type_info& type, Tracked* instance, Factory factory);
    static Tracked* Find(const std::type_info& type);
};

} // namespace engine
