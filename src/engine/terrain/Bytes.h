#pragma once

#include "engine/terrain/Grid.h"

#include <bit>
#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

static_assert(std::endian::native == std::endian::little, "baked files are little-endian");

/// Builds a baked binary file out of plain values.
class ByteWriter {
public:
    /// `signature` names the format and its version.
    explicit ByteWriter(std::string_view signature) : _bytes(signature) {}

    void Integer(int value) { Raw(&value, sizeof value); }
    void Count(std::size_t count) { Integer(static_cast<int>(count)); }
    void Number(float value) { Raw(&value, sizeof value); }
    void Vector(Vec3 value) { Raw(&value, sizeof value); }
    void Text(std::string_view text);
    template <class T>
    void Cells(const Grid<T>& grid) {
        Integer(grid.Resolution());
        Raw(grid.Cells().data(), grid.Cells().size_bytes());
    }

    const std::string& Bytes() const { return _bytes; }

private:
    void Raw(const void* data, std::size_t size);

    std::string _bytes;
};

/// Reads what `ByteWriter` wrote. The file may come from anyone, so each value is read together
/// with its allowed range, and whatever is amiss throws an `Error` that names `source`.
class ByteReader {
public:
    ByteReader(std::string_view bytes, std::string_view signature, std::string_view source);

    int Integer(int min, int max);
    float Number(float min, float max);
    Vec3 Vector(float min, float max);
    std::string Text();
    /// For cell types whose every bit pattern is a value.
    template <class T>
    Grid<T> Cells(int minResolution, int maxResolution) {
        const int resolution = Integer(minResolution, maxResolution);
        const std::string_view bytes = Take(sizeof(T) * resolution * resolution);
        Grid<T> grid(resolution);
        bytes.copy(reinterpret_cast<char*>(grid.Cells().data()), bytes.size());
        return grid;
    }
    void ExpectEnd() const;

    [[noreturn]] void Fail(std::string_view problem) const;

private:
    std::string_view Take(std::size_t size);
    template <class T>
    T InRange(T min, T max);

    std::string_view _bytes;
    std::string_view _source;
    std::size_t _offset = 0;
};

} // namespace engine
