#pragma once

// Include this in source files only; headers need no more than the declaration in Reflected.h.

#include "engine/scene/Component.h"
#include "engine/scene/reflection/SettingCodec.h"

namespace engine {

/// What a class's `Describe` fills in. Loading, copying, bindings and send-by-name all read it.
///
///     void Gunner::Describe(engine::TypeBuilder<Gunner>& type) {
///         type.Extends<CrewMember>()
///             .Setting("_aimTime", &Gunner::_aimTime)
///             .Property("IsAiming", &Gunner::IsAiming)
///             .Method("CeaseFire", &Gunner::CeaseFire);
///     }
///
/// A class that adds nothing to its base's description needs no `Describe` of its own.
template <class T>
class TypeBuilder {
public:
    explicit TypeBuilder(TypeInfo& type) : _type(type) {}

    /// Inherits the description of `Base`. `Component` goes without saying.
    template <class Base>
    TypeBuilder& Extends() {
        static_assert(std::derived_from<T, Base>);
        _type.base = &TypeOf<Base>();
        _type.startOrder = _type.base->startOrder;
        _type.isPerScene = _type.base->isPerScene;
        return *this;
    }

    /// A field that content sets and copies inherit. It is of a type that `Json::As` reads, a
    /// `NamedEnum`, a `Ref` to an object or component, a `shared_ptr` to an `Asset`, a struct with
    /// a `Describe` or a static `FromJson(const Json&)`, or a vector or optional of any of these.
    template <class Field, class Owner>
    TypeBuilder& Setting(const char* name, Field Owner::*field) {
        _type.settings.push_back(
            {name,
             [field](void* instance, const Json& json, const ReferenceResolver* resolver) {
                 SettingCodec::Read(Self(instance).*field, json, resolver);
             },
             [field](void* from, void* to, const CopyMap& copies) {
                 SettingCodec::Remap(Self(to).*field = Self(from).*field, copies);
             }});
        return *this;
    }

    /// A setting that lies deeper inside the instance, where `field` finds it.
    template <class Field>
    requires std::is_lvalue_reference_v<std::invoke_result_t<Field, T&>> TypeBuilder&
    Setting(const char* name, Field field) {
        _type.settings.push_back(
            {name,
             [field](void* instance, const Json& json, const ReferenceResolver* resolver) {
                 SettingCodec::Read(std::invoke(field, Self(instance)), json, resolver);
             },
             [field](void* from, void* to, const CopyMap& copies) {
                 SettingCodec::Remap(std::invoke(field, Self(to)) = std::invoke(field, Self(from)),
                                     copies);
             }});
        return *this;
    }

    /// A key that content may write in place of several settings; `apply` sets those.
    TypeBuilder& Shorthand(const char* name, void (T::*apply)(const Json&)) {
        _type.settings.push_back(
            {name, [apply](void* instance, const Json& json, const ReferenceResolver*) {
                 (Self(instance).*apply)(json);
             }});
        return *this;
    }

    /// A value that bindings read by name, through a method or straight from a field.
    template <class Getter>
    TypeBuilder& Property(const char* name, Getter getter) {
        using Result = std::remove_cvref_t<std::invoke_result_t<Getter, T&>>;
        const ValueType type = ValueType::Of<Result>();
        const auto read = [getter](Reflected& instance, std::span<const Value>) {
            return std::optional<Value>(std::in_place,
                                        std::invoke(getter, static_cast<T&>(instance)));
        };
        _type.properties.push_back({name, type, {name, type, {}, read}});
        return *this;
    }
    template <class Getter, class Setter>
    TypeBuilder& Property(const char* name, Getter getter, Setter setter) {
        Property(name, getter);
        _type.properties.back().setter = DescribeMethod(name, setter);
        return *this;
    }

    /// A command, or a method for send-by-name. A parameter of type `Value` takes anything; texts
    /// are taken as `std::string`, objects by pointer, assets and records by `shared_ptr`.
    template <class Function>
    TypeBuilder& Method(const char* name, Function method) {
        _type.methods.push_back(DescribeMethod(name, method));
        return *this;
    }

    TypeBuilder& Starts(StartOrder order) {
        _type.startOrder = order;
        return *this;
    }

    /// For an asset that remembers things during a match: each scene gets a fresh one.
    TypeBuilder& PerScene() {
        _type.isPerScene = true;
        return *this;
    }

private:
    static T& Self(void* instance) {
        using Passed = std::conditional_t<std::derived_from<T, Reflected>, Reflected, T>;
        return static_cast<T&>(*static_cast<Passed*>(instance));
    }

    template <class Result, class Owner, class... Args>
    static MethodInfo DescribeMethod(const char* name, Result (Owner::*method)(Args...)) {
        return Describe<Result, std::remove_cvref_t<Args>...>(name, method);
    }
    template <class Result, class Owner, class... Args>
    static MethodInfo DescribeMethod(const char* name, Result (Owner::*method)(Args...) const) {
        return Describe<Result, std::remove_cvref_t<Args>...>(name, method);
    }

    template <class Result, class... Args, class Function>
    static MethodInfo Describe(const char* name, Function method) {
        return {name,
                ValueType::Of<std::remove_cvref_t<Result>>(),
                {ValueType::Of<Args>()...},
                [method](Reflected& instance, std::span<const Value> arguments) {
                    return [&]<std::size_t... Index>(std::index_sequence<Index...>) {
                        return Call(static_cast<T&>(instance), method,
                                    arguments[Index].template To<Args>()...);
                    }
                    (std::index_sequence_for<Args...>());
                }};
    }

    template <class Function, class... Args>
    static std::optional<Value> Call(T& instance, Function method,
                                     std::optional<Args>... arguments) {
        if (!(arguments && ...)) return std::nullopt;
        if constexpr (std::is_void_v<std::invoke_result_t<Function, T&, Args&...>>) {
            (instance.*method)(*arguments...);
            return Value();
        } else {
            return Value((instance.*method)(*arguments...));
        }
    }

    TypeInfo& _type;
};

namespace detail {

/// Names the class whose `Describe` a class without its own has inherited.
template <class Base>
Base* DescribedBase(void (*)(TypeBuilder<Base>&));

template <class T>
TypeInfo BuildType() {
    TypeInfo type{ClassName(typeid(T)), &typeid(T)};
    if constexpr (std::derived_from<T, Reflected> && std::is_default_constructible_v<T>) {
        type.create = []() -> std::unique_ptr<Reflected> { return std::make_unique<T>(); };
    }

    [[maybe_unused]] TypeBuilder<T> builder(type);
    if constexpr (std::derived_from<T, Component> && !std::same_as<T, Component>) {
        builder.template Extends<Component>();
    }
    if constexpr (SettingCodec::Record<T>) {
        T::Describe(builder);
    } else if constexpr (requires { DescribedBase(&T::Describe); }) {
        builder.template Extends<std::remove_pointer_t<decltype(DescribedBase(&T::Describe))>>();
    }
    return type;
}

} // namespace detail

/// The description of `T`, built on first use.
template <class T>
const TypeInfo& TypeOf() {
    static const TypeInfo type = detail::BuildType<T>();
    return type;
}

} // namespace engine
