/*
 * Finds settings, properties and methods by name along the chain of base descriptions and runs the
 * callbacks stored with them. Reading and copying settings work on untyped instances, whose real
 * type only the callbacks know. Sending by name picks a method for each component with
 * `FindMethodFor` and then goes through `MethodInfo::Invoke`, which reports unsuitable arguments
 * instead of failing.
 */
#include "engine/scene/reflection/TypeInfo.h"

#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/scene/Component.h"

namespace engine {
namespace {

// Searches the class itself before its bases, so a member hides one of the same name further up;
// within a class the first added wins. The result points into the description's own list.
template <class Member, class Predicate>
const Member* FindMember(const TypeInfo* type, std::vector<Member> TypeInfo::*list,
                         std::string_view name, Members members, Predicate suits) {
    for (; type; type = members == Members::Inherited ? type->base : nullptr) {
        for (const Member& member : type->*list) {
            if (member.name == name && suits(member)) return &member;
        }
    }
    return nullptr;
}

constexpr auto AnyMember = [](const auto&) { return true; };

bool SendToEach(const std::vector<Component*>& components, std::string_view name,
                const Value& argument) {
    bool wasReceived = false;
    for (Component* component : components) {
        const MethodInfo* const method = component->Type().FindMethodFor(name, argument);
        // Tested on each turn, because a method called earlier in the loop may have ended the life
        // of a later component. Such a component does not count as a receiver.
        if (!method || !component->GetLifetime().IsAlive()) continue;
        // `FindMethodFor` returns only methods with one parameter or none, so this list holds the
        // argument once or is empty.
        method->Invoke(*component, std::vector<Value>(method->parameters.size(), argument));
        wasReceived = true;
    }
    return wasReceived;
}

} // namespace

Value MethodInfo::Invoke(Reflected& instance, const std::vector<Value>& arguments) const {
    // The counts must match first, because `call` indexes one argument per parameter. An empty
    // result means that a conversion failed and the method did not run; a void method gives an
    // empty `Value` instead, which counts as success.
    if (arguments.size() == parameters.size()) {
        if (std::optional<Value> result = call(instance, arguments)) return std::move(*result);
    }
    std::string given;
    for (const Value& argument : arguments) {
        given += (given.empty() ? "\"" : ", \"") + argument.ToText() + "\"";
    }
    Log::Warning("{}.{} cannot take ({})", ClassName(typeid(instance)), name, given);
    return {};
}

void PropertyInfo::Set(Reflected& instance, const Value& value) const {
    if (!setter) return Log::Warning("{}.{} cannot be set", ClassName(typeid(instance)), name);
    setter->Invoke(instance, std::vector<Value>(1, value));
}

const PropertyInfo* TypeInfo::FindProperty(std::string_view key, Members members) const {
    return FindMember(this, &TypeInfo::properties, key, members, AnyMember);
}

const MethodInfo* TypeInfo::FindMethod(std::string_view key, Members members) const {
    return FindMember(this, &TypeInfo::methods, key, members, AnyMember);
}

const MethodInfo* TypeInfo::FindMethodFor(std::string_view key, const Value& argument) const {
    const auto converts = [&](const MethodInfo& method) {
        return method.parameters.size() == 1 && argument.ConvertedTo(method.parameters[0]);
    };
    // Each preference searches the whole chain before the next is tried, so fit outranks
    // inheritance. For the text "5", a base method taking a string is chosen over a derived one
    // taking an integer.
    const std::function<bool(const MethodInfo&)> preferences[] = {
        [&](const MethodInfo& method) {
            return converts(method) && method.parameters[0].kind == argument.GetKind();
        },
        converts, [](const MethodInfo& method) { return method.parameters.empty(); },
        // The argument does not suit it, which its call will report.
        [](const MethodInfo& method) { return method.parameters.size() == 1; }};
    for (const auto& suits : preferences) {
        const auto* method = FindMember(this, &TypeInfo::methods, key, Members::Inherited, suits);
        if (method) return method;
    }
    return nullptr;
}

void TypeInfo::ReadSettings(void* instance, const Json& json,
                            const ReferenceResolver* resolver) const {
    // Settings are applied in the order `Members()` gives them, so where a shorthand and a plain
    // setting write the same field, the later one wins.
    for (const auto& [key, value] : json.Members()) {
        const auto* setting =
            FindMember(this, &TypeInfo::settings, key, Members::Inherited, AnyMember);
        // `Fail` must not return, since the next line uses `setting`.
        if (!setting) value.Fail(fmt::format("{} has no such setting", name));
        setting->read(instance, value, resolver);
    }
}

void TypeInfo::CopySettings(void* from, void* to, const CopyMap& copies) const {
    // Bases come first, with the same two pointers: for reflected classes these point to the
    // `Reflected` part, which every level of the chain casts from.
    if (base) base->CopySettings(from, to, copies);
    for (const SettingInfo& setting : settings) {
        if (setting.copy) setting.copy(from, to, copies);
    }
}

void ReadSettings(Reflected& instance, const Json& json, const ReferenceResolver* resolver) {
    // A class that was not registered has an empty description here, so any key in `json` fails.
    instance.Type().ReadSettings(&instance, json, resolver);
    instance.OnSettingsRead(json);
}

bool SendByName(SceneObject& object, std::string_view method, const Value& argument) {
    return SendToEach(object.FindAll<Component>(), method, argument);
}

bool SendByNameUpward(SceneObject& object, std::string_view method, const Value& argument) {
    return SendToEach(object.FindAllAbove<Component>(Inactive::Include), method, argument);
}

} // namespace engine
