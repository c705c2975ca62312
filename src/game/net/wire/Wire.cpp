/*
 * Codes numbers, vectors, rotations and text as bytes and reads them back. All output passes
 * through `WriteByte` and all input through `ReadByte`, so the check for the end of the payload
 * sits in one place. A failed read does not stop the reader: it clears `_isSound` for good and
 * goes on, so one look at `IsSound` after the last field is enough.
 */
#include "game/net/wire/Wire.h"

#include "engine/core/Text.h"

#include <bit>

namespace Zelkova {

using namespace engine;

namespace {

constexpr float LossySteps = 65535.0f;

} // namespace

void WireWriter::WriteSingle(float value) {
    WriteBits(std::bit_cast<std::uint32_t>(value), 4);
}

void WireWriter::Write(Vec3 vector) {
    for (const float value : {vector.x, vector.y, vector.z}) {
        WriteSingle(value);
    }
}

// Maps -range..range onto 0..65535: with a range of 20, a 10 becomes 30 / 40 * 65535 = 49151.25,
// is sent as 49151 and comes back just under 10. Zero falls between two steps, at 32767.5, so it
// comes back half a step off. NaN is sent like zero.
void WireWriter::WriteLossySingle(float value, float range) {
    // Both ends must round alike, so the order of these float operations is part of the format.
    const float steps = ((std::isnan(value) ? 0.0f : value) + range) / (range + range) * LossySteps;
    // Converting a float too large for an int is undefined in C++, so the value is saturated
    // before it is clamped.
    WriteBits(static_cast<std::uint32_t>(std::clamp(SaturatingInt(steps), 0, 0xffff)), 2);
}

void WireWriter::WriteLossy(Vec3 vector, float range) {
    for (const float value : {vector.x, vector.y, vector.z}) {
        WriteLossySingle(value, range);
    }
}

void WireWriter::WriteLossyRotation(Quat rotation) {
    for (const float value : {rotation.x, rotation.y, rotation.z, rotation.w}) {
        WriteLossyUnitSingle(value);
    }
}

void WireWriter::WriteFixedLengthString(std::string_view text, int length) {
    std::u32string characters = Text::Decode(text);
    // The length counts characters, not bytes: "é" filled up to three characters takes 2 + 1 + 1 =
    // 4 bytes.
    characters.resize(static_cast<std::size_t>(length));
    for (const char byte : Text::Encode(characters)) {
        WriteByte(byte);
    }
}

void WireWriter::WriteBits(std::uint32_t bits, int byteCount) {
    for (int index = 0; index < byteCount; ++index) {
        WriteByte(static_cast<int>(bits >> 8 * index & 0xff));
    }
}

std::uint8_t WireReader::ReadByte() {
    _isSound = _isSound && !_bytes.empty();
    if (_bytes.empty()) return 0;
    const std::uint8_t byte = _bytes.front();
    _bytes = _bytes.subspan(1);
    return byte;
}

float WireReader::ReadSingle() {
    const auto value = std::bit_cast<float>(ReadBits(4));
    _isSound = _isSound && std::isfinite(value);
    // After any earlier fault this gives 0 even for a finite number.
    return _isSound ? value : 0.0f;
}

// Braces evaluate their elements from left to right.
Vec3 WireReader::ReadVector3() {
    return {ReadSingle(), ReadSingle(), ReadSingle()};
}

// Missing bytes count as step 0, which comes out as -range; only `IsSound` tells that from a
// number that was sent.
float WireReader::ReadLossySingle(float range) {
    return (static_cast<float>(ReadBits(2)) / LossySteps - 0.5f) * range * 2.0f;
}

Vec3 WireReader::ReadLossyVector3(float range) {
    return {ReadLossySingle(range), ReadLossySingle(range), ReadLossySingle(range)};
}

Quat WireReader::ReadLossyRotation() {
    // The scalar part comes last on the wire but first in the constructor, so the axis has to be
    // read in a statement of its own.
    const Vec3 axis = ReadLossyVector3(1.0f);
    return {ReadLossyUnitSingle(), axis};
}

std::string WireReader::ReadFixedLengthString(int length) {
    std::string text;
    for (; length > 0; --length) {
        const std::uint8_t lead = ReadByte();
        text += static_cast<char>(lead);
        // A UTF-8 lead byte counts its character's bytes in ones.
        for (int rest = std::countl_one(lead) - 1; rest > 0; --rest) {
            text += static_cast<char>(ReadByte());
        }
    }
    // The zero characters that filled up a short text are still in it.
    return text;
}

std::uint32_t WireReader::ReadBits(int byteCount) {
    std::uint32_t bits = 0;
    for (int index = 0; index < byteCount; ++index) {
        bits |= std::uint32_t{ReadByte()} << 8 * index;
    }
    return bits;
}

} // namespace Zelkova
