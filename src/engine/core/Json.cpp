/*
 * Turns text into a tree of values, reads typed data out of it and writes it back. `JsonParser`
 * takes the library's events, keeps a stack of unfinished containers and gives each value an
 * `Origin` linked to that of its container; `Place` follows these links up to the document's name
 * for error texts. Copies of a list or object share storage, and `Append`, `Set` and `Erase` go
 * through `Unshared`, which clones it first when another copy holds it. Typed reads end in the
 * `Read` overloads, which check the kind before they convert.
 */
#include "engine/core/Json.h"

#include "engine/core/Error.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <set>

namespace engine {

/// One step on the way from a document to a value; the first step is the document's name.
struct Json::Origin {
    Origin(std::shared_ptr<const Origin> above, std::string name)
        : parent(std::move(above)), step(std::move(name)) {}

    // Links point only upwards and are shared, so a value taken out of a document keeps its path
    // after the document is gone, and no cycle can form.
    std::shared_ptr<const Origin> parent;
    std::string step;
};

/// Builds a `Json` from the parser's events.
class JsonParser final : public nlohmann::json_sax<nlohmann::json> {
public:
    explicit JsonParser(std::string_view source) : _source(source) {}

    Json TakeDocument() { return std::move(_document); }

    bool null() override { return Add({}); }
    bool boolean(bool value) override { return Add(value); }
    bool number_integer(number_integer_t value) override { return Add(value); }
    bool number_unsigned(number_unsigned_t value) override {
        // Integers are stored as long long. Anything above its range would turn negative there, so
        // 18446744073709551615 becomes a Real of about 1.8e19, with the loss of precision that
        // brings.
        return Add(std::in_range<long long>(value) ? Json(value)
                                                   : Json(static_cast<double>(value)));
    }
    bool number_float(number_float_t value, const string_t&) override { return Add(value); }
    bool string(string_t& value) override { return Add(std::move(value)); }
    bool binary(binary_t&) override { return false; }
    bool start_object(std::size_t) override { return Open(Json::Object()); }
    bool start_array(std::size_t) override { return Open(Json::Array()); }
    bool end_object() override { return Close(); }
    bool end_array() override { return Close(); }

    bool key(string_t& name) override {
        Level& level = _open.back();
        // Members are a plain list that would hold the same key twice, so a set per open object
        // catches it. The failure is raised on the object, whose origin is known; the member has
        // no value yet.
        if (!level.keys.insert(name).second) {
            level.container.Fail(fmt::format("\"{}\" appears twice", name));
        }
        level.key = std::move(name);
        return true;
    }

    bool parse_error(std::size_t, const std::string&,
                     const nlohmann::json::exception& error) override {
        // The library's text opens with its own error code in brackets.
        const std::string_view text = error.what();
        // Throwing here, rather than returning false, means `Parse` cannot hand out a half-built
        // document. The cut skips the bracket and the space after it.
        throw Error("{}: {}", _source, text.substr(text.find("] ") + 2));
    }

private:
    // Counts containers open at once: the 97th inside one another fails. `ToLibrary` and `Merged`
    // call themselves once per level, so this also bounds their stack use on parsed documents.
    static constexpr std::size_t MaxDepth = 96;

    // A container still being filled. `key` holds the latest member name until its value arrives,
    // which may be a whole nested container later.
    struct Level {
        Json container;
        std::string key;
        std::set<std::string> keys;
    };

    // Must run before the value is stored and before `key` is moved away: the list's current size
    // is then the index of the coming item, so the third item gets the step "2".
    std::shared_ptr<const Json::Origin> NextOrigin() const {
        if (_open.empty()) return std::make_shared<Json::Origin>(nullptr, _source);
        const Json& container = _open.back().container;
        return std::make_shared<Json::Origin>(
            container._origin,
            container.IsObject() ? _open.back().key : std::to_string(container._items->size()));
    }

    bool Add(Json value) {
        // Containers already have an origin from `Open`, where their children needed it to link
        // to; only plain values get theirs here.
        if (!value._origin) value._origin = NextOrigin();
        if (_open.empty()) {
            _document = std::move(value);
        } else if (Level& level = _open.back(); level.container.IsObject()) {
            level.container._members->emplace_back(std::move(level.key), std::move(value));
        } else {
            level.container._items->push_back(std::move(value));
        }
        return true;
    }

    bool Open(Json container) {
        if (_open.size() == MaxDepth) throw Error("{}: nested too deeply", _source);
        container._origin = NextOrigin();
        _open.push_back({std::move(container)});
        return true;
    }

    bool Close() {
        // Moved out before the pop destroys its level. `Add` then stores it in the level below, or
        // as the document when none is left.
        Json container = std::move(_open.back().container);
        _open.pop_back();
        return Add(std::move(container));
    }

    std::string _source;
    std::vector<Level> _open;
    Json _document;
};

namespace {

// Copies into the library's ordered type, since its default one would sort members by key. Null
// needs no work: a fresh library value is null.
nlohmann::ordered_json ToLibrary(const Json& json) {
    nlohmann::ordered_json result;
    switch (json.GetKind()) {
    case Json::Kind::Null: break;
    case Json::Kind::Bool: return json.As<bool>();
    case Json::Kind::Integer: return json.As<long long>();
    case Json::Kind::Real: return json.As<double>();
    case Json::Kind::Text: return json.AsText();
    case Json::Kind::Array:
        result = nlohmann::ordered_json::array();
        for (const Json& item : json.Items()) {
            result.push_back(ToLibrary(item));
        }
        break;
    case Json::Kind::Object:
        result = nlohmann::ordered_json::object();
        for (const auto& [key, value] : json.Members()) {
            result[key] = ToLibrary(value);
        }
        break;
    }
    return result;
}

// The clone is shallow: nested lists and objects stay shared until they are changed themselves.
// Callers check the kind first, because a value of another kind has no storage to dereference.
template <class T>
T& Unshared(std::shared_ptr<T>& shared) {
    if (shared.use_count() > 1) shared = std::make_shared<T>(*shared);
    return *shared;
}

} // namespace

// A bool lives in `_integer` as 0 or 1; `Read` tests it against 0.
Json::Json(bool value) : _kind(Kind::Bool), _integer(value) {}
Json::Json(double value) : _kind(Kind::Real), _real(value) {}
Json::Json(std::string text) : _kind(Kind::Text), _text(std::move(text)) {}
Json::Json(std::string_view text) : Json(std::string(text)) {}
// Without this overload a string literal would pick the bool constructor, as a pointer converts to
// bool before it converts to a class.
Json::Json(const char* text) : Json(std::string(text)) {}

Json Json::Array(std::vector<Json> items) {
    Json json;
    json._kind = Kind::Array;
    json._items = std::make_shared<std::vector<Json>>(std::move(items));
    return json;
}

Json Json::Object(std::vector<Member> members) {
    Json json;
    json._kind = Kind::Object;
    json._members = std::make_shared<std::vector<Member>>(std::move(members));
    return json;
}

Json Json::Parse(std::string_view text, std::string_view source) {
    JsonParser parser(source);
    // The last two arguments demand that the whole text is one document and let comments through.
    // The result can be dropped because errors in the text throw from the parser's callbacks.
    nlohmann::json::sax_parse(text, &parser, nlohmann::json::input_format_t::json, true, true);
    return parser.TakeDocument();
}

std::string Json::Dump(bool indented) const {
    // An indent of -1 means a single line. Invalid UTF-8 is written as the replacement character,
    // where the library would otherwise throw.
    return ToLibrary(*this).dump(indented ? 2 : -1, ' ', false,
                                 nlohmann::json::error_handler_t::replace);
}

const std::string& Json::AsText() const {
    Expect(IsText(), "a text");
    return _text;
}

std::size_t Json::AsChoice(const std::vector<std::string_view>& names) const {
    // A value of another kind is treated like an unknown name, so both give the same complaint
    // listing the choices.
    const auto name = IsText() ? std::ranges::find(names, _text) : names.end();
    if (name == names.end()) Fail(fmt::format("expected one of {}", fmt::join(names, ", ")));
    return static_cast<std::size_t>(name - names.begin());
}

const std::vector<Json>& Json::Items() const {
    Expect(IsArray(), "a list");
    return *_items;
}

const std::vector<Json>& Json::Items(std::string_view key) const {
    // Static, so that the reference returned for an absent or null member stays valid.
    static const std::vector<Json> None;
    const Json* const member = Find(key);
    return member && !member->IsNull() ? member->Items() : None;
}

void Json::Append(Json item) {
    Expect(IsArray(), "a list");
    Unshared(_items).push_back(std::move(item));
}

Json Json::WithItems(std::vector<Json> items) const {
    Json list = Array(std::move(items));
    list._origin = _origin;
    return list;
}

const std::vector<Json::Member>& Json::Members() const {
    Expect(IsObject(), "an object");
    return *_members;
}

// A linear search; `Members` rejects anything but an object. The pointer leads into the member
// list, so a later `Set` or `Erase` on this value may leave it dangling.
const Json* Json::Find(std::string_view key) const {
    const auto member = std::ranges::find(Members(), key, &Member::first);
    return member == _members->end() ? nullptr : &member->second;
}

const Json& Json::operator[](std::string_view key) const {
    const Json* const member = Find(key);
    if (!member) Fail(fmt::format("\"{}\" is missing", key));
    return *member;
}

void Json::Set(std::string_view key, Json value) {
    Expect(IsObject(), "an object");
    std::vector<Member>& members = Unshared(_members);
    const auto member = std::ranges::find(members, key, &Member::first);
    if (member == members.end()) {
        members.emplace_back(key, std::move(value));
    } else {
        member->second = std::move(value);
    }
}

void Json::Erase(std::string_view key) {
    // Returns before `Unshared`, so erasing an absent key does not clone a shared list.
    if (!Find(key)) return;
    std::erase_if(Unshared(_members), [key](const Member& member) { return member.first == key; });
}

void Json::AllowOnly(std::initializer_list<std::string_view> keys) const {
    for (const auto& [key, value] : Members()) {
        if (std::ranges::find(keys, key) != keys.end()) continue;
        // Raised on the member's value, so that the path in the message ends in the unknown key
        // itself.
        value.Fail(fmt::format("unknown key; expected one of {}", fmt::join(keys, ", ")));
    }
}

// {"a": 1, "b": {"c": 2}} under {"b": {"d": 3}} gives {"a": 1, "b": {"c": 2, "d": 3}}. A null in
// `overrides` replaces the value and does not remove the member. Values taken from `overrides`
// keep their origin, so later errors name the document they came from.
Json Json::Merged(const Json& overrides) const {
    if (!IsObject() || !overrides.IsObject()) return overrides;
    Json merged = *this;
    for (const auto& [key, value] : overrides.Members()) {
        const Json* const own = Find(key);
        // `own` points into this value's list. That stays intact, since `merged` shares it and the
        // first `Set` clones it before changing anything.
        merged.Set(key, own ? own->Merged(value) : value);
    }
    return merged;
}

std::string Json::Place() const {
    if (!_origin) return "JSON";
    std::string path;
    const Origin* origin = _origin.get();
    // Walks from the value to the root and puts each step in front. The root has no parent and
    // ends the loop, as its step is the document's name and not part of the path.
    for (; origin->parent; origin = origin->parent.get()) {
        path.insert(0, "/" + origin->step);
    }
    return path.empty() ? origin->step : origin->step + ": " + path;
}

void Json::Fail(std::string_view problem) const {
    throw Error("{}: {}", Place(), problem);
}

void Json::Expect(bool holds, std::string_view expected) const {
    if (!holds) Fail(fmt::format("expected {}", expected));
}

long long Json::ReadInteger(long long min, long long max) const {
    Expect(IsInteger(), "a whole number");
    // Checked before `Read` narrows the number: 300 for an unsigned 8-bit value fails here instead
    // of becoming 44.
    if (_integer < min || _integer > max) Fail(fmt::format("expected {} to {}", min, max));
    return _integer;
}

void Json::ReadFloats(float* values, std::size_t count) const {
    // One number stands for all: 2 read as three floats gives 2, 2, 2. A list must have exactly
    // `count` items, and each is read as its own value so that an error names its index.
    if (!IsNumber() && (!IsArray() || _items->size() != count)) {
        Fail(fmt::format("expected {} numbers", count));
    }
    for (std::size_t index = 0; index < count; ++index) {
        (IsNumber() ? *this : (*_items)[index]).Read(values[index]);
    }
}

void Json::Read(bool& value) const {
    Expect(IsBool(), "true or false");
    value = _integer != 0;
}

void Json::Read(float& value) const {
    const double wide = As<double>();
    // 1e39 fits a double but would overflow a float, so it is refused.
    Expect(std::abs(wide) <= std::numeric_limits<float>::max(), "a smaller number");
    value = static_cast<float>(wide);
}

void Json::Read(double& value) const {
    Expect(IsNumber(), "a number");
    value = IsInteger() ? static_cast<double>(_integer) : _real;
}

void Json::Read(std::string& value) const {
    value = AsText();
}

void Json::Read(Int2& value) const {
    Expect(IsInteger() || (IsArray() && _items->size() == 2), "2 whole numbers");
    value = IsInteger() ? Int2(As<int>()) : Int2(Items()[0].As<int>(), Items()[1].As<int>());
}

void Json::Read(Quat& value) const {
    // Asked for explicitly, because the vector read below would take a single number for all three
    // angles.
    Expect(IsArray(), "[pitch, yaw, roll]");
    value = FromEuler(As<Vec3>());
}

void Json::Read(Color& value) const {
    if (IsArray() && (_items->size() == 3 || _items->size() == 4)) {
        // Three channels get an alpha of 1.
        const Vec4 channels = _items->size() == 3 ? Vec4(As<Vec3>(), 1.0f) : As<Vec4>();
        value = {channels.x, channels.y, channels.z, channels.w};
        return;
    }
    const std::optional<Color> color = Color::Parse(_text);
    Expect(color.has_value(), "a colour such as \"#80a0c0\" or [r, g, b, a]");
    value = *color;
}

void Json::Read(Rect& value) const {
    const auto edges = As<Vec4>();
    value = {{edges.x, edges.y}, {edges.z, edges.w}};
}

void Json::Read(Curve& value) const {
    std::vector<Curve::Key> keys;
    for (const Json& item : Items()) {
        const auto numbers = item.As<std::vector<float>>();
        item.Expect(numbers.size() == 2 || numbers.size() == 3, "[time, value] or with a slope");
        // `Curve` searches its keys by time and does not sort them. Equal times are allowed and
        // make a jump in value.
        item.Expect(keys.empty() || keys.back().time <= numbers[0], "keys in order of time");
        keys.push_back({numbers[0], numbers[1]});
        if (numbers.size() == 3) keys.back().slope = numbers[2];
    }
    value = Curve(std::move(keys));
}

} // namespace engine
