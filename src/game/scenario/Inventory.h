#pragma once

#include "engine/scene/Component.h"

#include <map>

namespace Zelkova {

/// Counts what the player owns, which is medals by their names; a service of every scene.
class Inventory : public engine::Component {
public:
    /// A count never falls below 0. The change lasts beyond the scene only after `Save`.
    void AdjustInventory(const std::string& itemKey, int adjustQuantity);
    int GetQuantityOwned(const std::string& itemKey) const;

    void Save() const;
    /// An unreadable entry gives an empty inventory.
    void LoadOwnedItems();

private:
    void OnCreated() override;

    std::map<std::string, int> _ownedItems;
};

} // namespace Zelkova
