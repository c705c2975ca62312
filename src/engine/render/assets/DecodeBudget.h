#pragma once

#include <cstddef>

namespace engine {

/// For as long as it lives, bounds the memory that all the pictures and models read on this thread
/// take together. A few kilobytes of a stranger's file can stand for gigabytes.
class DecodeBudget {
public:
    explicit DecodeBudget(std::size_t bytes);
    ~DecodeBudget();
    DecodeBudget(const DecodeBudget&) = delete;
    DecodeBudget& operator=(const DecodeBudget&) = delete;

    /// To be called before the memory is taken. Throws an `Error` when it is more than is left.
    static void Spend(std::size_t bytes);

private:
    std::size_t _limit;
    std::size_t _spent = 0;
    DecodeBudget* _outer;
};

} // namespace engine
