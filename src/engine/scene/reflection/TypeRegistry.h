#pragma once

#include "engine/scene/System.h"
#include "engine/scene/reflection/TypeBuilder.h"

#include <map>
#include <typeindex>
#include <unordered_map>

namespace engine {

/// The classes that content may name. A class must be added here before its description counts for
/// anything: settings, copying, bindings, start order.
///
///     void RegisterShellTypes(engine::TypeRegistry& types) { types.Add<Base, Bootstrap>(); }
class TypeRegistry : public System {
public:
    /// Turns a file of another format into the description of an object, as a template's JSON.
    using Importer = Json (*)(const std::string& path);

    template <class... Types>
    void Add() {
        (Add(TypeOf<Types>()), ...);
    }
    const TypeInfo* Find(std::string_view name) const;
    const TypeInfo* Find(const std::type_info& identity) const;
    /// Every class added, by name.
    std::vector<const TypeInfo*> All() const;

    /// A new instance of the class `name`, which must be a `T`. Fails at `place` otherwise.
    template <class T>
    std::unique_ptr<T> Create(std::string_view name, const Json& place) const {
        return std::unique_ptr<T>(
            static_cast<T*>(Create(name, ValueType::Of<T*>(), place).release()));
    }

    /// Lets files ending in `extension`, such as ".glb", stand wherever a template can.
    void AddImporter(std::string extension, Importer importer);
    Importer FindImporter(std::string_view path) const;

private:
    void Add(const TypeInfo& type);
    std::unique_ptr<Reflected> Create(std::string_view name, const ValueType& wanted,
                                      const Json& place) const;

    std::map<std::string, const TypeInfo*, std::less<>> _byName;
    std::unordered_map<std::type_index, const TypeInfo*> _byIdentity;
    std::map<std::string, Importer> _importers;
};

} // namespace engine
