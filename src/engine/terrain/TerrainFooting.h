#pragma once

#include "engine/scene/Component.h"

namespace engine {

/// Stands its object's children on the terrain when it is created, so that a scene need not know
/// how high its ground is. A child's authored y becomes its height above the ground.
class TerrainFooting : public Component {
public:
    static void Describe(TypeBuilder<TerrainFooting>& type);

private:
    void OnCreated() override;
};

} // namespace engine
