#pragma once

// The field codings of two-player messages. Everything is little-endian. A lossy number takes 16
// bits and spans -range..range; one outside that is sent as the nearer end.

#include "engine/core/Math.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace Zelkova {

/// Appends fields to a payload.
class WireWriter {
public:
    explicit WireWriter(std::vector<std::uint8_t>& bytes) : _bytes(bytes) {}

    /// The low 8 bits.
    void WriteByte(int value) { _bytes.push_back(static_cast<std::uint8_t>(value)); }
    void WriteFlag(bool value) { WriteByte(value ? 1 : 0); }
    void WriteSingle(float value);
    void Write(engine::Vec3 vector);
    void WriteLossySingle(float value, float range);
    void WriteLossy(engine::Vec3 vector, float range);
    void WriteLossyUnitSingle(float value) { WriteLossySingle(value, 1.0f); }
    void WriteLossyRotation(engine::Quat rotation);
    /// Cut, or filled up with the character 0.
    void WriteFixedLengthString(std::string_view text, int length);

private:
    void WriteBits(std::uint32_t bits, int byteCount);

    std::vector<std::uint8_t>& _bytes;
};

/// Takes fields off a stranger's payload. What cannot be read gives zero and marks it as unsound.
class WireReader {
public:
    explicit WireReader(std::span<const std::uint8_t> bytes) : _bytes(bytes) {}

    /// False once a read went past the end or met a number that is not finite.
    bool IsSound() const { return _isSound; }

    std::uint8_t ReadByte();
    /// Only 1 is true.
    bool ReadFlag() { return ReadByte() == 1; }
    float ReadSingle();
    engine::Vec3 ReadVector3();
    float ReadLossySingle(float range);
    engine::Vec3 ReadLossyVector3(float range);
    float ReadLossyUnitSingle() { return ReadLossySingle(1.0f); }
    engine::Quat ReadLossyRotation();
    std::string ReadFixedLengthString(int length);

private:
    std::uint32_t ReadBits(int byteCount);

    std::span<const std::uint8_t> _bytes;
    bool _isSound = true;
};

} // namespace Zelkova
