/*
 * Reads JSON into fields of many types and, after a copy, redirects the references inside the
 * copied field, choosing the branch for each type at compile time. `Read` and `Remap` call
 * themselves for the contents of optionals and vectors. Described records go through `TypeInfo`,
 * whose stored callbacks come back here for each of the record's own settings.
 */
#pragma once

#include "engine/core/Json.h"
#include "engine/scene/content/Assets.h"
#include "engine/scene/reflection/TypeInfo.h"

namespace engine {

template <class T>
const TypeInfo& TypeOf();

/// How a setting of each type is read from content and carried over into a copy.
namespace SettingCodec {

template <class T>
concept Record = requires(TypeBuilder<T>& type) {
    T::Describe(type);
};

template <class T>
void Read(T& field, const Json& json, [[maybe_unused]] const ReferenceResolver* resolver) {
    using detail::IsA;
    // Clearing first makes null mean empty, not "keep the earlier value". Other types have no such
    // shortcut and meet null in their own branch.
    if constexpr (IsA<T, Ref> || IsA<T, std::shared_ptr> || IsA<T, std::optional>) {
        field = T();
        if (json.IsNull()) return;
    }

    if constexpr (IsA<T, Ref>) {
        if (!resolver) json.Fail("only a component can refer to an object");
        field = dynamic_cast<detail::Pointee<T>*>(&resolver->Resolve(json, ValueType::Of<T>()));
    } else if constexpr (IsA<T, std::shared_ptr>) {
        field = Assets::FromSetting<std::remove_const_t<detail::Pointee<T>>>(json);
    } else if constexpr (IsA<T, std::optional>) {
        Read(field.emplace(), json, resolver);
    } else if constexpr (IsA<T, std::vector>) {
        field.clear();
        for (const Json& item : json.Items()) {
            // Read into a local, since an element of `std::vector<bool>` is a proxy that cannot
            // bind to `T&`.
            typename T::value_type element{};
            Read(element, item, resolver);
            field.push_back(std::move(element));
        }
    } else if constexpr (NamedEnum<T>) {
        const auto names = EnumNames(field);
        field = static_cast<T>(json.AsChoice({names.begin(), names.end()}));
    } else if constexpr (requires { field = T::FromJson(json); }) {
        // Tested before `Record`, so a type with both `FromJson` and `Describe` is read by
        // `FromJson`.
        field = T::FromJson(json);
    } else if constexpr (Record<T> && std::derived_from<T, Reflected>) {
        // The callbacks cast the `void*` back to `Reflected*`, so it must be made from exactly
        // that pointer type; the address of `T` may differ.
        TypeOf<T>().ReadSettings(static_cast<Reflected*>(&field), json, resolver);
    } else if constexpr (Record<T>) {
        TypeOf<T>().ReadSettings(&field, json, resolver);
    } else {
        field = json.As<T>();
    }
}

/// Points the references within `field`, a fresh copy, at the copies of their targets.
template <class T>
void Remap([[maybe_unused]] T& field, [[maybe_unused]] const CopyMap& copies) {
    using detail::IsA;
    if constexpr (IsA<T, Ref>) {
        const auto* const target = dynamic_cast<const Reflected*>(field.Get());
        field = dynamic_cast<detail::Pointee<T>*>(copies(const_cast<Reflected*>(target)));
    } else if constexpr (IsA<T, std::optional>) {
        if (field) Remap(*field, copies);
    } else if constexpr (IsA<T, std::vector> && !std::same_as<T, std::vector<bool>>) {
        for (auto& element : field) {
            Remap(element, copies);
        }
    } else if constexpr (Record<T> && !std::derived_from<T, Reflected>) {
        // The record was already copied with its owner, so source and target are the same: each
        // setting is assigned to itself and then remapped.
        TypeOf<T>().CopySettings(&field, &field, copies);
    }
}

} // namespace SettingCodec
} // namespace engine
