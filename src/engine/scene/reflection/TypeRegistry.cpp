/*
 * Indexes class descriptions by name and by C++ type, so that content can create instances and
 * instances can find their own description. `Add` fills both maps with pointers to the static
 * objects inside `TypeOf`, so nothing here owns or frees them. `Create` checks the class against
 * the wanted type before the typed overload in the header casts the result.
 */
#include "engine/scene/reflection/TypeRegistry.h"

#include "engine/scene/World.h"

#include <fmt/core.h>

#include <cxxabi.h>

namespace engine {

std::string ClassName(const std::type_info& type) {
    // `__cxa_demangle` allocates with `malloc`, hence `std::free`; on failure it gives null and
    // the raw name is used.
    const std::unique_ptr<char, decltype(&std::free)> demangled(
        abi::__cxa_demangle(type.name(), nullptr, nullptr, nullptr), std::free);
    const std::string name = demangled ? demangled.get() : type.name();
    // Looks for the last scope before any template argument, so "engine::Box<engine::Item>"
    // becomes "Box<engine::Item>".
    const std::size_t scope = name.rfind("::", name.find('<'));
    return scope == name.npos ? name : name.substr(scope + 2);
}

const TypeInfo& Reflected::Type() const {
    static const TypeInfo Unregistered;
    // Only a successful look-up is cached, so a class registered later is still found. During a
    // base constructor `typeid` names the base, and that description would stay cached.
    if (!_type) _type = World::Get<TypeRegistry>().Find(typeid(*this));
    return _type ? *_type : Unregistered;
}

const TypeInfo* TypeRegistry::Find(std::string_view name) const {
    const auto found = _byName.find(name);
    return found == _byName.end() ? nullptr : found->second;
}

const TypeInfo* TypeRegistry::Find(const std::type_info& identity) const {
    const auto found = _byIdentity.find(identity);
    return found == _byIdentity.end() ? nullptr : found->second;
}

void TypeRegistry::AddImporter(std::string extension, Importer importer) {
    _importers[std::move(extension)] = importer;
}

TypeRegistry::Importer TypeRegistry::FindImporter(std::string_view path) const {
    for (const auto& [extension, importer] : _importers) {
        if (path.ends_with(extension)) return importer;
    }
    return nullptr;
}

std::vector<const TypeInfo*> TypeRegistry::All() const {
    std::vector<const TypeInfo*> types;
    for (const auto& [name, type] : _byName) {
        types.push_back(type);
    }
    return types;
}

void TypeRegistry::Add(const TypeInfo& type) {
    // `emplace` keeps an existing entry, so adding the same class twice is harmless. Names carry
    // no namespace, so equally named classes from two namespaces clash here.
    if (_byName.emplace(type.name, &type).first->second != &type) {
        throw std::logic_error("Two classes are named " + type.name);
    }
    _byIdentity[*type.identity] = &type;
}

std::unique_ptr<Reflected> TypeRegistry::Create(std::string_view name, const ValueType& wanted,
                                                const Json& place) const {
    const TypeInfo* const type = Find(name);
    // `create` is also unset for a class without a default constructor, which is then reported as
    // unknown too.
    if (!type || !type->create) place.Fail(fmt::format("unknown class \"{}\"", name));
    std::unique_ptr<Reflected> instance = type->create();
    if (!wanted.accepts(*instance)) place.Fail(fmt::format("{} is no {}", name, wanted.Name()));
    return instance;
}

} // namespace engine
