/*
 * Converts values between kinds, writes them as text and compares them. `ConvertedTo` is the
 * centre: text goes through `Parse`, while numbers, truth values and characters go through
 * `ToNumeric`, and an empty optional means that the value does not fit. Overload choice in
 * `TypeInfo::FindMethodFor` rests on that answer. Dates and spans are written by `FormatValue`,
 * which in turn calls `ToText` for whatever it has no format for.
 */
#include "engine/scene/reflection/Value.h"

#include "engine/core/Text.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/content/Assets.h"
#include "engine/scene/reflection/TextFormat.h"

#include <fmt/core.h>

#include <ctime>

namespace engine {
namespace {

using Kind = Value::Kind;

// Rounds before the range test, in the default mode with halves going to the even neighbour. For a
// byte, 255.4 becomes 255 and fits, while 255.5 becomes 256 and does not.
template <class T>
std::optional<Value> IfItFits(long double number) {
    const long double whole = std::nearbyint(number);
    using Limits = std::numeric_limits<T>;
    // Written as a negated range so that NaN, for which every comparison is false, is refused as
    // well.
    if (!(whole >= Limits::min() && whole <= Limits::max())) return std::nullopt;
    return Value(static_cast<T>(whole));
}

std::optional<Value> ParseDate(const std::string& text) {
    for (const char* layout :
         {"%Y-%m-%d %H:%M:%S", "%Y-%m-%dT%H:%M:%S", "%Y-%m-%d %H:%M", "%Y-%m-%d"}) {
        // Fresh for each layout, so that a failed attempt leaves nothing behind; a layout without
        // a time means midnight.
        std::tm fields{};
        const char* const end = strptime(text.c_str(), layout, &fields);
        // The whole text must be used up, or a date with a time would match the date-only layout.
        // `timegm` applies no time zone, which mirrors `gmtime_r` in `FormatDate`.
        if (end && *end == '\0') return Value(DateTime{timegm(&fields)});
    }
    return std::nullopt;
}

/// "hh:mm" or "hh:mm:ss".
std::optional<Value> ParseSpan(std::string_view text) {
    // The sign comes from the text, because the first number can be a zero that loses it: "-00:30"
    // is -1800 seconds. The fields are then added by magnitude.
    const float sign = text.starts_with('-') ? -1.0f : 1.0f;
    const std::vector<std::string> fields = Text::Split(text, ':');
    if (fields.size() != 2 && fields.size() != 3) return std::nullopt;
    double seconds = 0.0;
    double unit = 3600.0;
    for (const std::string& field : fields) {
        const std::optional<double> number = Text::ParseNumber(field);
        if (!number) return std::nullopt;
        seconds += std::abs(*number) * unit;
        // Steps from hours to minutes to seconds, so "1:30" is 3600 + 1800 = 5400 seconds.
        unit /= 60.0;
    }
    return Value(TimeSpan{sign * seconds});
}

/// The text's meaning as something of about that kind, or none.
Value Parse(const std::string& text, Kind kind) {
    switch (kind) {
    case Kind::Bool: return Text::ParseBool(text);
    case Kind::Char: return Text::Length(text) == 1 ? Value(Text::Decode(text)[0]) : Value();
    case Kind::Float:
    case Kind::Double: return Text::ParseNumber(text);
    case Kind::Date: return ParseDate(text).value_or(Value());
    case Kind::Span: return ParseSpan(text).value_or(Value());
    case Kind::Colour: return Color::Parse(text);
    // Integer kinds share this parser, and `ConvertedTo` narrows the result afterwards. Kinds that
    // text cannot become also land here and are refused in that later step.
    default: return Text::ParseInteger(text);
    }
}

std::string NameOf(const Reflected& object) {
    if (const auto* asset = dynamic_cast<const Asset*>(&object)) return asset->Name();
    if (const auto* sceneObject = dynamic_cast<const SceneObject*>(&object))
        return sceneObject->Name();
    return ClassName(typeid(object));
}

} // namespace

DateTime DateTime::Now() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // Adds the zone's offset, so that splitting the result as UTC shows local time; two hours east
    // of UTC, that is 7200 seconds more.
    return {now + local.tm_gmtoff};
}

const Value::Sequence& Value::Items() const {
    static const Sequence Empty;
    // Other kinds read as an empty sequence, which is static so that the returned reference stays
    // valid.
    return IsSequence() ? *static_cast<const Sequence*>(_owned.get()) : Empty;
}

std::optional<Value> Value::ConvertedTo(const ValueType& type) const {
    if (type.IsAny()) return *this;
    const Kind kind = type.kind;
    if (IsNone()) {
        const bool mayBeNone = kind == Kind::Object || kind == Kind::Text || kind == Kind::Sequence;
        // The result is still none, not an empty text or sequence. Numbers and truth values have
        // no such state, so for them the conversion fails.
        return mayBeNone ? std::optional(Value()) : std::nullopt;
    }
    // Must come before the test for equal kinds, since an object of the wrong class has the right
    // kind.
    if (kind == Kind::Object && !(_object && type.accepts(*_object))) return std::nullopt;
    if (kind == _kind) return *this;
    if (kind == Kind::Text) return Value(ToText());
    if (!IsText()) return ToNumeric(kind);

    const Value parsed = Parse(_text, kind);
    // Some kinds are complete after parsing. Others need narrowing: "300" for a byte parses as an
    // integer, and `ToNumeric` then refuses it as above 255.
    if (parsed._kind == kind) return parsed;
    return parsed.ToNumeric(kind);
}

std::optional<Value> Value::ToNumeric(Kind kind) const {
    if (!IsNumber() && _kind != Kind::Bool && _kind != Kind::Char) return std::nullopt;
    switch (kind) {
    case Kind::Bool: return Value(_number != 0);
    case Kind::Char: return IfItFits<char32_t>(_number);
    case Kind::Byte: return IfItFits<std::uint8_t>(_number);
    case Kind::Int16: return IfItFits<std::int16_t>(_number);
    case Kind::UInt16: return IfItFits<std::uint16_t>(_number);
    case Kind::Int32: return IfItFits<std::int32_t>(_number);
    case Kind::UInt32: return IfItFits<std::uint32_t>(_number);
    case Kind::Int64: return IfItFits<std::int64_t>(_number);
    case Kind::Float: return Value(static_cast<float>(_number));
    case Kind::Double: return Value(static_cast<double>(_number));
    default: return std::nullopt;
    }
}

std::string Value::ToText() const {
    const Vec4& v = _vector;
    switch (GetKind()) {
    case Kind::None: return "";
    case Kind::Bool: return std::string(Text::FromBool(_number != 0));
    case Kind::Char: return Text::Encode(std::u32string(1, Extract<char32_t>()));
    // Seven significant digits here, and fifteen for a double, hide the binary rounding error, so
    // 0.1 is written as "0.1".
    case Kind::Float: return fmt::format("{:.7g}", Extract<float>());
    case Kind::Double: return fmt::format("{:.15g}", Extract<double>());
    case Kind::Text: return _text;
    // The pattern must not be empty, because `FormatValue` would then call `ToText` again without
    // end.
    case Kind::Date: return FormatValue(*this, "yyyy-MM-dd HH:mm:ss");
    case Kind::Span: return FormatValue(*this, "hh:mm:ss");
    case Kind::Vector2: return fmt::format("({:.1f}, {:.1f})", v.x, v.y);
    case Kind::Vector3: return fmt::format("({:.1f}, {:.1f}, {:.1f})", v.x, v.y, v.z);
    case Kind::Colour: return fmt::format("({:.3f}, {:.3f}, {:.3f}, {:.3f})", v.x, v.y, v.z, v.w);
    case Kind::Object: return NameOf(*_object);
    case Kind::Sequence: return fmt::format("{} items", Items().size());
    // A number that carries a text is written as that text, otherwise by its digits.
    default: return _text.empty() ? std::to_string(Extract<std::int64_t>()) : _text;
    }
}

bool Value::operator==(const Value& other) const {
    // A destroyed object still equals itself and no other, so it can serve as a key.
    if (_kind == Kind::Object && other._kind == Kind::Object) {
        return _object.GetLifetime() == other._object.GetLifetime();
    }
    // No conversion takes place, so a 32-bit 1 and a 64-bit 1 are not equal.
    if (GetKind() != other.GetKind()) return false;
    if (IsText()) return _text == other._text;
    // Compares which storage is held, not the items, so two sequences built separately differ even
    // with equal contents.
    if (IsSequence()) return _owned == other._owned;
    return _number == other._number && _vector == other._vector;
}

std::string ValueType::Name() const {
    return kind == Kind::Text ? "string" : ClassName(*identity);
}

} // namespace engine
