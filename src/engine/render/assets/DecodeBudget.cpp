/*
 * Keeps a per-thread chain of budgets: the constructor makes itself current and the destructor
 * restores the one before, so lifetimes must nest, and `Spend` charges only the innermost.
 */
#include "engine/render/assets/DecodeBudget.h"

#include "engine/core/Error.h"

#include <utility>

namespace engine {

namespace {

thread_local DecodeBudget* current = nullptr;

} // namespace

DecodeBudget::DecodeBudget(std::size_t bytes)
    : _limit(bytes), _outer(std::exchange(current, this)) {}

DecodeBudget::~DecodeBudget() {
    current = _outer;
}

void DecodeBudget::Spend(std::size_t bytes) {
    if (!current) return;
    current->_spent += bytes;
    if (current->_spent > current->_limit) {
        throw Error("the pictures and models need more than {} MB", current->_limit >> 20);
    }
}

} // namespace engine
