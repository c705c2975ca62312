/*
 * Turns plain values into the bytes of a baked file and back. The writer appends without checks;
 * the reader moves an offset forward through Take, checks each number against its range, and
 * throws through Fail at the first mismatch.
 */
#include "engine/terrain/Bytes.h"

#include "engine/core/Error.h"

#include <cstring>

namespace engine {
namespace {
constexpr int MaxTextLength = 1024;
}

void ByteWriter::Text(std::string_view text) {
    Count(text.size());
    _bytes += text;
}

void ByteWriter::Raw(const void* data, std::size_t size) {
    _bytes.append(static_cast<const char*>(data), size);
}

ByteReader::ByteReader(std::string_view bytes, std::string_view signature, std::string_view source)
    : _bytes(bytes), _source(source) {
    if (!bytes.starts_with(signature)) Fail("not this kind of file, or another version of it");
    _offset = signature.size();
}

template <class T>
T ByteReader::InRange(T min, T max) {
    T value;
    std::memcpy(&value, Take(sizeof value).data(), sizeof value);
    // Written as a test to accept, so that NaN, which fails both comparisons, is rejected.
    if (value >= min && value <= max) return value;
    Fail(fmt::format("{} is not between {} and {}", value, min, max));
}

int ByteReader::Integer(int min, int max) {
    return InRange(min, max);
}

float ByteReader::Number(float min, float max) {
    return InRange(min, max);
}

Vec3 ByteReader::Vector(float min, float max) {
    // Braces fix the order of the reads as x, y, z; parentheses would not.
    return Vec3{Number(min, max), Number(min, max), Number(min, max)};
}

std::string ByteReader::Text() {
    return std::string(Take(Integer(0, MaxTextLength)));
}

void ByteReader::ExpectEnd() const {
    if (_offset != _bytes.size()) Fail("the file goes on after its end");
}

void ByteReader::Fail(std::string_view problem) const {
    throw Error("{}: byte {}: {}", _source, _offset, problem);
}

std::string_view ByteReader::Take(std::size_t size) {
    // Compared with what is left, since _offset + size could overflow: at byte 8 of 10, a size of
    // 4 exceeds 2 and fails.
    if (size > _bytes.size() - _offset) Fail("the file is cut short");
    _offset += size;
    return _bytes.substr(_offset - size, size);
}

} // namespace engine
