/*
 * Keeps item counts in a map and stores them as one JSON text in local storage. They are loaded on
 * creation; after that, adjustments change only the map until `Save` writes all of it out.
 */
#include "game/scenario/Inventory.h"

#include "engine/core/Error.h"
#include "engine/core/Json.h"
#include "engine/scene/Services.h"
#include "game/shell/LocalStorage.h"

namespace Zelkova {

using namespace engine;

namespace {

constexpr std::string_view PersistenceKey = "Inventory";

} // namespace

void Inventory::OnCreated() {
    Services::Register(this);
    LoadOwnedItems();
}

void Inventory::AdjustInventory(const std::string& itemKey, int adjustQuantity) {
    // A missing item is created here at 0, so a first award needs no case of its own.
    int& quantity = _ownedItems[itemKey];
    // The sum is made as a double so that it cannot overflow an int. Owning 2 and adjusting by -5
    // leaves 0.
    quantity = std::max(0, SaturatingInt(static_cast<double>(quantity) + adjustQuantity));
}

int Inventory::GetQuantityOwned(const std::string& itemKey) const {
    const auto item = _ownedItems.find(itemKey);
    return item == _ownedItems.end() ? 0 : item->second;
}

void Inventory::Save() const {
    Json items = Json::Array();
    for (const auto& [key, quantity] : _ownedItems) {
        items.Append(Json::Object({{"inventoryItemKey", key}, {"quantity", quantity}}));
    }
    LocalStorage::SetString(PersistenceKey, Json::Object({{"items", items}}).Dump());
}

void Inventory::LoadOwnedItems() {
    _ownedItems.clear();
    if (!LocalStorage::HasKey(PersistenceKey)) return;
    try {
        const Json stored = Json::Parse(LocalStorage::GetString(PersistenceKey), PersistenceKey);
        for (const Json& item : stored.Items("items")) {
            _ownedItems[item["inventoryItemKey"].AsText()] = item.Get("quantity", 0);
        }
    } catch (const Error&) {
        // Drops the items read before the error, so a half-read inventory is not kept.
        _ownedItems.clear();
    }
}

} // namespace Zelkova
