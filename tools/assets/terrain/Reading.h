#pragma once

#include "engine/core/Json.h"
#include "engine/core/Text.h"

#include <fmt/core.h>

namespace assets::terrain {

using engine::Int2;
using engine::Json;
using engine::Vec2;
using engine::Vec3;

/// `value` as a number; fails unless it lies between `min` and `max`.
template <class T>
T InRange(const Json& value, T min, T max) {
    const T number = value.As<T>();
    if (number < min || number > max) value.Fail(fmt::format("must be from {} to {}", min, max));
    return number;
}

/// The same for the member `key`, which is `fallback` when it is absent.
template <class T>
T InRange(const Json& object, std::string_view key, T fallback, T min, T max) {
    const Json* const value = object.Find(key);
    return value ? InRange(*value, min, max) : fallback;
}

/// No length or coordinate in a recipe is larger.
inline constexpr float MaxLength = 8192.0f;

/// The member `key` as a length, which is not negative.
inline float LengthOf(const Json& object, std::string_view key, float fallback) {
    return InRange(object, key, fallback, 0.0f, MaxLength);
}

/// A pair of numbers, or one for both, each between `min` and `max`.
inline Vec2 PairInRange(const Json& value, float min, float max) {
    const Vec2 pair = value.As<Vec2>();
    return {InRange(value.IsArray() ? value.Items()[0] : value, min, max),
            value.IsArray() ? InRange(value.Items()[1], min, max) : pair.y};
}

/// Fails on a member that is in none of `keyLists`, each of which has spaces between its keys.
inline void AllowOnly(const Json& object, std::initializer_list<std::string_view> keyLists) {
    for (const auto& [key, value] : object.Members()) {
        const auto lists = [&key](std::string_view keys) {
            return std::ranges::count(engine::Text::Split(keys, ' '), key) > 0;
        };
        if (std::ranges::none_of(keyLists, lists)) value.Fail("is not a setting that applies here");
    }
}

} // namespace assets::terrain
