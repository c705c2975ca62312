#pragma once

#include "engine/scene/Ref.h"

#include <string>
#include <typeinfo>

namespace engine {

class Json;
struct TypeInfo;
template <class T>
class TypeBuilder;

/// The base of all that can be named in content, inspected by name or carried in a `Value`:
/// objects, components, assets, and records such as the rows of a list.
class Reflected : public Tracked {
public:
    /// The description of its class. That is empty for a class that was never registered.
    const TypeInfo& Type() const;

    /// Called when its settings have been read from `settings`. Objects that they refer to exist
    /// but may not have theirs yet. `Json::Fail` refuses unsound values.
    virtual void OnSettingsRead(const Json& /*settings*/) {}

private:
    mutable const TypeInfo* _type = nullptr;
};

/// A class's name without its namespace.
std::string ClassName(const std::type_info& type);

} // namespace engine
