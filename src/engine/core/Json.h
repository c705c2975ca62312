#pragma once

#include "engine/core/Color.h"
#include "engine/core/Curve.h"
#include "engine/core/Geometry.h"

#include <concepts>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

/// A JSON value that remembers where it was read, so that every complaint about it names the file
/// and the place. Members keep their order. Asking for what is not there throws an `Error`.
class Json {
public:
    enum class Kind { Null, Bool, Integer, Real, Text, Array, Object };
    using Member = std::pair<std::string, Json>;

    Json() = default;
    Json(bool value);
    template <std::integral T>
    Json(T value) : _kind(Kind::Integer), _integer(static_cast<long long>(value)) {}
    Json(double value);
    Json(std::string text);
    Json(std::string_view text);
    Json(const char* text);
    static Json Array(std::vector<Json> items = {});
    static Json Object(std::vector<Member> members = {});

    /// `source` names the text in errors. Comments are allowed; deep nesting is not.
    static Json Parse(std::string_view text, std::string_view source);
    /// On one line, or indented for people.
    std::string Dump(bool indented = false) const;

    Kind GetKind() const { return _kind; }
    bool IsNull() const { return _kind == Kind::Null; }
    bool IsBool() const { return _kind == Kind::Bool; }
    bool IsInteger() const { return _kind == Kind::Integer; }
    bool IsNumber() const { return _kind == Kind::Integer || _kind == Kind::Real; }
    bool IsText() const { return _kind == Kind::Text; }
    bool IsArray() const { return _kind == Kind::Array; }
    bool IsObject() const { return _kind == Kind::Object; }

    /// Reads a bool, an integer, a finite float or double, a string, a vector ([x, y, z], or one
    /// number for all), a Quat (Euler angles), a Color ("#rrggbb[aa]" or [r, g, b[, a]]), a Rect
    /// ([x0, y0, x1, y1]), a Curve ([[time, value[, slope]], ...]) or a std::vector of these.
    template <class T>
    T As() const {
        T value{};
        Read(value);
        return value;
    }
    /// The member `key`, or `fallback` when it is absent or null.
    template <class T>
    T Get(std::string_view key, T fallback) const {
        const Json* const member = Find(key);
        return member && !member->IsNull() ? member->As<T>() : fallback;
    }
    std::string Get(std::string_view key, const char* fallback) const {
        return Get(key, std::string(fallback));
    }
    const std::string& AsText() const;
    /// The position of this text among `names`.
    std::size_t AsChoice(const std::vector<std::string_view>& names) const;

    const std::vector<Json>& Items() const;
    /// The items of the member `key`; none when it is absent.
    const std::vector<Json>& Items(std::string_view key) const;
    void Append(Json item);
    /// Another list, as if read from this one's place.
    Json WithItems(std::vector<Json> items) const;

    const std::vector<Member>& Members() const;
    const Json* Find(std::string_view key) const;
    const Json& operator[](std::string_view key) const;
    /// Replaces the member in its place, or adds it at the end.
    void Set(std::string_view key, Json value);
    void Erase(std::string_view key);
    /// Fails on any other member, which is most likely a misspelling.
    void AllowOnly(std::initializer_list<std::string_view> keys) const;
    /// This value with `overrides` laid over it: objects merge member by member, all else is
    /// replaced.
    Json Merged(const Json& overrides) const;

    /// Such as "scenes/Base.json: /objects/Sun/position".
    std::string Place() const;
    [[noreturn]] void Fail(std::string_view problem) const;

private:
    struct Origin;
    friend class JsonParser;

    void Expect(bool holds, std::string_view expected) const;
    long long ReadInteger(long long min, long long max) const;
    void ReadFloats(float* values, std::size_t count) const;

    void Read(bool& value) const;
    template <std::integral T>
    void Read(T& value) const {
        constexpr auto Largest = std::min<unsigned long long>(
            std::numeric_limits<T>::max(), std::numeric_limits<long long>::max());
        value = static_cast<T>(ReadInteger(std::numeric_limits<T>::min(), Largest));
    }
    void Read(float& value) const;
    void Read(double& value) const;
    void Read(std::string& value) const;
    template <int N>
    void Read(glm::vec<N, float>& value) const {
        ReadFloats(&value.x, N);
    }
    void Read(Int2& value) const;
    void Read(Quat& value) const;
    void Read(Color& value) const;
    void Read(Rect& value) const;
    void Read(Curve& value) const;
    void Read(Json& value) const { value = *this; }
    template <class T>
    void Read(std::vector<T>& values) const {
        for (const Json& item : Items()) {
            values.push_back(item.As<T>());
        }
    }

    Kind _kind = Kind::Null;
    long long _integer = 0;
    double _real = 0.0;
    std::string _text;
    // Shared between copies until one of them changes.
    std::shared_ptr<std::vector<Json>> _items;
    std::shared_ptr<std::vector<Member>> _members;
    std::shared_ptr<const Origin> _origin;
};

} // namespace engine
