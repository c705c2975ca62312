/*
 * Gives each tracked thing a slot and the generation found in it; raising that number on expiry
 * turns every copied lifetime dead at once.
 */
#include "engine/scene/Ref.h"

#include <deque>
#include <stdexcept>
#include <vector>

namespace engine {
namespace {

struct SlotTable {
    // A deque, because growing at the end leaves the slots' addresses valid.
    std::deque<std::uint64_t> generations;
    std::vector<std::uint64_t*> free;
};

SlotTable& Slots() {
    // Never destroyed: statics that hold tracked things may outlive any other static.
    static SlotTable& slots = *new SlotTable;
    return slots;
}

} // namespace

Tracked::Tracked() {
    SlotTable& slots = Slots();
    if (slots.free.empty()) slots.free.push_back(&slots.generations.emplace_back());
    _lifetime._slot = slots.free.back();
    _lifetime._generation = *_lifetime._slot;
    slots.free.pop_back();
}

Tracked::~Tracked() {
    Expire();
}

std::size_t Tracked::CountLive() {
    const SlotTable& slots = Slots();
    return slots.generations.size() - slots.free.size();
}

void Tracked::Expire() {
    // An early Expire() is followed by the destructor's; a second pass would list the slot as free
    // twice.
    if (!_lifetime.IsAlive()) return;
    ++*_lifetime._slot;
    Slots().free.push_back(_lifetime._slot);
}

void FailOnMissingTarget() {
    throw std::logic_error("A reference was used although it is none");
}

} // namespace engine
