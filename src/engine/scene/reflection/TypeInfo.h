#pragma once

#include "engine/scene/reflection/Value.h"

#include <functional>
#include <span>

namespace engine {

class SceneObject;

/// Resolves the paths by which settings name objects and components.
class ReferenceResolver {
public:
    virtual ~ReferenceResolver() = default;
    /// What `path` names, which is of `type`; otherwise it fails.
    virtual Reflected& Resolve(const Json& path, const ValueType& type) const = 0;
};

/// Gives the copy of an object or component; one that was not copied stands for itself.
using CopyMap = std::function<Reflected*(Reflected*)>;

/// A field that content sets. Instances are passed as `Reflected*`, records as themselves.
struct SettingInfo {
    std::string name;
    std::function<void(void* instance, const Json&, const ReferenceResolver*)> read;
    /// Unset for a shorthand, which leaves its effect in other settings.
    std::function<void(void* from, void* to, const CopyMap&)> copy;
};

/// Something that can be called by name: a method, or one side of a property.
struct MethodInfo {
    std::string name;
    ValueType returnType;
    std::vector<ValueType> parameters;
    /// Gives nothing when an argument does not convert.
    std::function<std::optional<Value>(Reflected&, std::span<const Value>)> call;

    /// Converts the arguments and calls the method on `instance`, which is of its class. Unsuitable
    /// arguments are logged and the call is skipped.
    Value Invoke(Reflected& instance, const std::vector<Value>& arguments = {}) const;
};

struct PropertyInfo {
    std::string name;
    ValueType type;
    MethodInfo getter;
    std::optional<MethodInfo> setter;

    bool IsWritable() const { return setter.has_value(); }
    Value Get(Reflected& instance) const { return getter.Invoke(instance); }
    /// A read-only property or a value that does not convert is logged and skipped.
    void Set(Reflected& instance, const Value& value) const;
};

/// When a component is created and activated among those that come to life with it.
enum class StartOrder {
    /// Terrain, navigation data and colliders, which all else may query.
    Ground,
    /// The component that sets up a scene's services.
    SceneRoot,
    Normal
};

/// Whether a look-up by name sees what base classes declare.
enum class Members { Inherited, DeclaredOnly };

/// What a class says of itself in its `Describe`.
struct TypeInfo {
    std::string name;
    const std::type_info* identity = nullptr;
    const TypeInfo* base = nullptr;
    /// Unset for an abstract class.
    std::unique_ptr<Reflected> (*create)() = nullptr;
    StartOrder startOrder = StartOrder::Normal;
    bool isPerScene = false;

    // Declared by this class itself.
    std::vector<SettingInfo> settings;
    std::vector<PropertyInfo> properties;
    std::vector<MethodInfo> methods;

    const PropertyInfo* FindProperty(std::string_view key,
                                     Members members = Members::Inherited) const;
    /// The first of that name.
    const MethodInfo* FindMethod(std::string_view key, Members members = Members::Inherited) const;
    /// Among the methods of that name with one parameter, the one that `argument` suits as it is,
    /// or else by conversion; failing that, one without parameters.
    const MethodInfo* FindMethodFor(std::string_view key, const Value& argument) const;

    /// Fails on a member of `json` that is no setting.
    void ReadSettings(void* instance, const Json& json, const ReferenceResolver* resolver) const;
    void CopySettings(void* from, void* to, const CopyMap& copies) const;
};

/// Reads the settings and then calls `OnSettingsRead`. Without a resolver, references fail.
void ReadSettings(Reflected& instance, const Json& json,
                  const ReferenceResolver* resolver = nullptr);

/// Calls the method of that name on every component of `object` that has one, with `argument` if it
/// takes one. Returns whether any had.
bool SendByName(SceneObject& object, std::string_view method, const Value& argument = {});
/// The same on the object and then on each of its ancestors.
bool SendByNameUpward(SceneObject& object, std::string_view method, const Value& argument = {});

} // namespace engine
