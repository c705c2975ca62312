#pragma once

#include "engine/core/Color.h"
#include "engine/scene/reflection/EnumNames.h"
#include "engine/scene/reflection/Reflected.h"

#include <memory>
#include <optional>
#include <string_view>
#include <vector>

namespace engine {

/// A local date and time, in seconds from the start of 1970.
struct DateTime {
    std::int64_t seconds = 0;

    static DateTime Now();
    /// The first moment of the year 1.
    static constexpr DateTime Earliest() { return {-62135596800}; }
    auto operator<=>(const DateTime&) const = default;
};

struct TimeSpan {
    double seconds = 0.0;

    auto operator<=>(const TimeSpan&) const = default;
};

struct ValueType;

/// Anything that a property holds or a method is called with. It keeps its exact kind: an int is
/// not a float, and none is not the empty text.
class Value {
public:
    enum class Kind {
        None,
        Bool,
        Char,
        Byte,
        Int16,
        UInt16,
        Int32,
        UInt32,
        Int64,
        Float,
        Double,
        Text,
        Date,
        Span,
        Vector2,
        Vector3,
        Colour,
        /// A `Reflected` thing: remembered weakly when given as a pointer or `Ref` (objects,
        /// components), kept alive when given as a `shared_ptr` (assets, records).
        Object,
        /// A list as it was when the value was made.
        Sequence
    };
    using Sequence = std::vector<Value>;

    template <class T>
    static constexpr Kind KindOf();

    Value() = default;
    Value(std::nullptr_t) {}
    template <class T>
    requires std::is_arithmetic_v<T> Value(T number)
        : _kind(KindOf<T>()), _number(static_cast<long double>(number)) {}
    /// An `Int32` that reads as the enumerator's name, if it has one.
    template <class T>
    requires std::is_enum_v<T> Value(T enumerator) : Value(static_cast<int>(enumerator)) {
        if constexpr (NamedEnum<T>) _text = EnumName(enumerator);
    }
    Value(std::string text) : _kind(Kind::Text), _text(std::move(text)) {}
    Value(std::string_view text) : Value(std::string(text)) {}
    Value(const char* text) : Value(std::string(text)) {}
    Value(DateTime date) : _kind(Kind::Date), _number(date.seconds) {}
    Value(TimeSpan span) : _kind(Kind::Span), _number(span.seconds) {}
    Value(Vec2 vector) : _kind(Kind::Vector2), _vector(vector, 0.0f, 0.0f) {}
    Value(Vec3 vector) : _kind(Kind::Vector3), _vector(vector, 0.0f) {}
    Value(Color color) : _kind(Kind::Colour), _vector(color.ToVec4()) {}
    template <class T>
    requires std::is_class_v<T> Value(T* object)
        : _kind(Kind::Object),
          _object(const_cast<Reflected*>(dynamic_cast<const Reflected*>(object))) {}
    template <class T>
    Value(const Ref<T>& object) : Value(object.Get()) {}
    template <class T>
    Value(const std::shared_ptr<T>& object) : Value(object.get()) {
        _owned = object;
    }
    template <class T>
    Value(const std::optional<T>& maybe) : Value(maybe ? Value(*maybe) : Value()) {}
    template <class T>
    Value(const std::vector<T>& items)
        : _kind(Kind::Sequence), _owned(std::make_shared<Sequence>(items.begin(), items.end())) {}

    /// An object that is null or destroyed reads as `None`.
    Kind GetKind() const { return _kind == Kind::Object && !_object ? Kind::None : _kind; }
    bool IsNone() const { return GetKind() == Kind::None; }
    bool IsText() const { return _kind == Kind::Text; }
    bool IsSequence() const { return _kind == Kind::Sequence; }
    /// Any of the integers, `Float` or `Double`.
    bool IsNumber() const { return _kind >= Kind::Byte && _kind <= Kind::Double; }

    /// The value as `T` when it is exactly of `T`'s kind (for objects: of that class), else none.
    /// `T` is any type that a value can be made from, other than a list.
    template <class T>
    std::optional<T> Exactly() const;
    /// The value as `T` by the rules of `ConvertedTo`; none when that fails.
    template <class T>
    std::optional<T> To() const;
    /// The object as `T`, or null.
    template <class T>
    T* AsObject() const {
        return dynamic_cast<T*>(_object.Get());
    }
    /// The object as `T` if this value keeps it alive, or null.
    template <class T>
    std::shared_ptr<T> AsShared() const {
        T* const object = AsObject<T>();
        return object && _owned ? std::shared_ptr<T>(_owned, object) : nullptr;
    }
    /// Empty unless it is a sequence.
    const Sequence& Items() const;

    /// The general conversion. Numbers, bools and characters convert among each other while the
    /// result fits (halves round to even); texts are parsed; anything gives its text form; none
    /// suits only objects, texts and sequences. Returns nothing when there is no such conversion.
    std::optional<Value> ConvertedTo(const ValueType& type) const;
    /// "True", "1.5", "(1.0, 2.0)", an asset's or object's name; empty for none.
    std::string ToText() const;

    /// Objects and sequences by identity, all else by kind and value.
    bool operator==(const Value& other) const;

private:
    template <class T>
    T Extract() const;
    std::optional<Value> ToNumeric(Kind kind) const;

    Kind _kind = Kind::None;
    /// Wide enough to hold every 64-bit integer exactly.
    long double _number = 0;
    Vec4 _vector{};
    std::string _text;
    Ref<Reflected> _object;
    std::shared_ptr<const void> _owned;
};

/// The declared type of a property, a parameter or a result.
struct ValueType {
    /// `None` stands for `void`, and for `Value` itself, which takes anything.
    Value::Kind kind = Value::Kind::None;
    /// For objects their class, however it is pointed to; otherwise the C++ type.
    const std::type_info* identity = &typeid(void);
    /// For objects: whether one is of the class.
    bool (*accepts)(const Reflected&) = nullptr;

    template <class T>
    static ValueType Of();

    /// Declared as `Value`.
    bool IsAny() const { return *identity == typeid(Value); }
    std::string Name() const;

    bool operator==(const ValueType& other) const { return *identity == *other.identity; }
};

namespace detail {

template <class T, template <class...> class Wrapper>
inline constexpr bool IsA = false;
template <template <class...> class Wrapper, class... Args>
inline constexpr bool IsA<Wrapper<Args...>, Wrapper> = true;

template <class T>
concept ObjectPointer = std::is_pointer_v<T> || IsA<T, Ref> || IsA<T, std::shared_ptr>;

template <ObjectPointer T>
using Pointee = std::remove_reference_t<decltype(*std::declval<T>())>;

} // namespace detail

template <class T>
constexpr Value::Kind Value::KindOf() {
    using std::is_same_v;
    if constexpr (is_same_v<T, Value> || std::is_void_v<T>)
        return Kind::None;
    else if constexpr (is_same_v<T, bool>)
        return Kind::Bool;
    else if constexpr (is_same_v<T, char> || is_same_v<T, char32_t>)
        return Kind::Char;
    else if constexpr (is_same_v<T, std::uint8_t>)
        return Kind::Byte;
    else if constexpr (is_same_v<T, std::int16_t>)
        return Kind::Int16;
    else if constexpr (is_same_v<T, std::uint16_t>)
        return Kind::UInt16;
    else if constexpr (is_same_v<T, int> || std::is_enum_v<T>)
        return Kind::Int32;
    else if constexpr (is_same_v<T, unsigned>)
        return Kind::UInt32;
    else if constexpr (std::is_integral_v<T>)
        return Kind::Int64;
    else if constexpr (is_same_v<T, float>)
        return Kind::Float;
    else if constexpr (is_same_v<T, double>)
        return Kind::Double;
    else if constexpr (std::is_convertible_v<T, std::string_view>)
        return Kind::Text;
    else if constexpr (is_same_v<T, DateTime>)
        return Kind::Date;
    else if constexpr (is_same_v<T, TimeSpan>)
        return Kind::Span;
    else if constexpr (is_same_v<T, Vec2>)
        return Kind::Vector2;
    else if constexpr (is_same_v<T, Vec3>)
        return Kind::Vector3;
    else if constexpr (is_same_v<T, Color>)
        return Kind::Colour;
    else if constexpr (detail::ObjectPointer<T>)
        return Kind::Object;
    else if constexpr (detail::IsA<T, std::vector>)
        return Kind::Sequence;
    else
        return KindOf<typename T::value_type>();
}

template <class T>
ValueType ValueType::Of() {
    constexpr Value::Kind Kind = Value::KindOf<T>();
    if constexpr (Kind == Value::Kind::Object) {
        using Class = detail::Pointee<T>;
        return {Kind, &typeid(Class),
                [](const Reflected& object) { return !!dynamic_cast<const Class*>(&object); }};
    } else {
        return {Kind, Kind == Value::Kind::Text ? &typeid(std::string) : &typeid(T)};
    }
}

template <class T>
std::optional<T> Value::Exactly() const {
    if (GetKind() != KindOf<T>()) return std::nullopt;
    return To<T>();
}

template <class T>
std::optional<T> Value::To() const {
    if constexpr (detail::IsA<T, std::optional>) {
        if (IsNone()) return std::optional<T>(std::in_place);
    }
    const std::optional<Value> converted = ConvertedTo(ValueType::Of<T>());
    if (!converted) return std::nullopt;
    return std::optional<T>(std::in_place, converted->Extract<T>());
}

template <class T>
T Value::Extract() const {
    using std::is_same_v;
    if constexpr (is_same_v<T, Value>)
        return *this;
    else if constexpr (std::is_enum_v<T>)
        return static_cast<T>(Extract<int>());
    else if constexpr (std::is_arithmetic_v<T>)
        return static_cast<T>(_number);
    else if constexpr (is_same_v<T, std::string>)
        return _text;
    else if constexpr (is_same_v<T, DateTime>)
        return {Extract<std::int64_t>()};
    else if constexpr (is_same_v<T, TimeSpan>)
        return {Extract<double>()};
    else if constexpr (is_same_v<T, Vec2> || is_same_v<T, Vec3>)
        return T(_vector);
    else if constexpr (is_same_v<T, Color>)
        return {_vector.x, _vector.y, _vector.z, _vector.w};
    else if constexpr (detail::IsA<T, std::shared_ptr>)
        return AsShared<detail::Pointee<T>>();
    else if constexpr (detail::ObjectPointer<T>)
        return AsObject<detail::Pointee<T>>();
    else if constexpr (detail::IsA<T, std::optional>)
        return Extract<typename T::value_type>();
    else {
        T items;
        for (const Value& item : Items()) {
            if (auto converted = item.To<typename T::value_type>()) items.push_back(*converted);
        }
        return items;
    }
}

} // namespace engine
