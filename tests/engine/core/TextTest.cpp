/*
 * Checks text handling, JSON and cryptography against literal results. Malformed text is replaced
 * or refused according to the function, JSON errors carry the file name and the path to the value,
 * and sealed data that cannot be opened gives an empty result instead of an exception.
 */
#include "engine/core/Text.h"
#include "engine/core/Crypto.h"
#include "engine/core/Error.h"
#include "engine/core/Json.h"

#include <gmock/gmock.h>

namespace engine {
namespace {

using testing::HasSubstr;
using testing::ThrowsMessage;

TEST(Text, CountsCharactersNotBytes) {
    // Eight characters in fourteen bytes: the umlaut takes two, the euro sign three and the clef
    // four.
    EXPECT_EQ(Text::Length("Jäger €𝄞"), 8);
    EXPECT_EQ(Text::Left("Jäger", 2), "Jä");
    EXPECT_EQ(Text::Encode(Text::Decode("Jäger €𝄞")), "Jäger €𝄞");
    EXPECT_EQ(Text::ToUpper("Jäger"), "JÄGER");
    EXPECT_EQ(Text::Decode("a\xc3"), U"a\ufffd");
    // An overlong form of the slash. Both bytes together become one replacement character, never a
    // slash.
    EXPECT_EQ(Text::Decode("\xc0\xaf"), U"\ufffd");
}

TEST(Text, GroupsAndParsesNumbers) {
    EXPECT_EQ(Text::Grouped(1234.5, 1), "1,234.5");
    EXPECT_EQ(Text::Grouped(-123456.5), "-123,457");
    // Rounding to zero must drop the minus sign too.
    EXPECT_EQ(Text::Grouped(-0.2), "0");
    EXPECT_EQ(Text::ParseInteger(" 42 "), 42);
    EXPECT_FALSE(Text::ParseInteger("42abc"));
    EXPECT_FALSE(Text::ParseNumber("nan"));
    EXPECT_EQ(Text::EscapeUri("a b/ü?"), "a%20b%2F%C3%BC%3F");
}

TEST(Json, ErrorsNameTheFileAndThePlace) {
    // Parsing accepts this text. The errors below come only when a value is read as a type that it
    // does not fit.
    const Json json = Json::Parse(R"({"tank": {"guns": [1, "two"], "id": 300}})", "a.json");
    EXPECT_THAT([&] { json["tank"]["guns"].As<std::vector<int>>(); },
                ThrowsMessage<Error>("a.json: /tank/guns/1: expected a whole number"));
    EXPECT_THAT([&] { json["tank"]["id"].As<std::uint8_t>(); },
                ThrowsMessage<Error>("a.json: /tank/id: expected 0 to 255"));

    // The 100000 brackets must end in an Error at a depth limit, not in an exhausted stack.
    const std::pair<std::string, std::string> malformed[] = {
        {"{\n\"a\": }", "b.json: parse error at line 2"},
        {R"({"a": 1, "a": 2})", "b.json: \"a\" appears twice"},
        {std::string(100000, '['), "b.json: nested too deeply"}};
    for (const auto& [text, message] : malformed) {
        EXPECT_THAT([&] { Json::Parse(text, "b.json"); }, ThrowsMessage<Error>(HasSubstr(message)));
    }
}

TEST(Json, MergingKeepsOrderAndLeavesTheOriginalAlone) {
    const Json base = Json::Parse(R"({"z": {"a": 1, "b": [1, 2]}, "y": 2})", "base");
    // Objects merge key by key, but an array is replaced whole, and new keys go to the end.
    const Json merged = base.Merged(Json::Parse(R"({"x": true, "z": {"b": [3]}})", "over"));
    EXPECT_EQ(merged.Dump(), R"({"z":{"a":1,"b":[3]},"y":2,"x":true})");
    // A merged value remembers the document it came from, so errors still point to the right file.
    EXPECT_EQ(merged["z"]["b"].Place(), "over: /z/b");
    EXPECT_EQ(base.Dump(), R"({"z":{"a":1,"b":[1,2]},"y":2})");
}

TEST(Crypto, DigestsMatchTheirPublishedValues) {
    EXPECT_EQ(Crypto::Base64(Crypto::Md5("abc")), "kAFQmDzST7DWlj99KOF/cg==");
    EXPECT_TRUE(Crypto::Hex(Crypto::Sha256("abc")).starts_with("ba7816bf8f01cfea"));
}

TEST(Crypto, SealedDataOpensOnlyUnalteredAndWithItsKey) {
    const std::string key = Crypto::RandomBytes(Crypto::KeySize);
    std::string sealed = Crypto::Seal(key, "secret");
    EXPECT_EQ(Crypto::Unseal(key, sealed), "secret");
    EXPECT_FALSE(Crypto::Unseal(Crypto::RandomBytes(Crypto::KeySize), sealed));
    EXPECT_FALSE(Crypto::Unseal(key, sealed.substr(0, 20)));
    // One flipped bit is enough to make the right key fail.
    sealed[14] ^= 1;
    EXPECT_FALSE(Crypto::Unseal(key, sealed));
}

} // namespace
} // namespace engine
