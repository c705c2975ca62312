#pragma once

#include "engine/scene/Component.h"

namespace Zelkova {

/// Marks the place that the two sides fight over, for the units and the screens to find.
class VictoryLocation : public engine::Component {
public:
    /// All those of the loaded scenes, the oldest first.
    static const std::vector<VictoryLocation*>& Instances() { return _instances; }

private:
    void OnCreated() override { _instances.push_back(this); }
    void OnDestroyed() override { std::erase(_instances, this); }

    static inline std::vector<VictoryLocation*> _instances;
};

} // namespace Zelkova
