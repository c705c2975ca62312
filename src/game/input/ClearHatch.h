#pragma once

#include "engine/scene/Component.h"

#include <vector>

namespace engine {
class MeshRenderer;
}

namespace Zelkova {

/// Keeps the commander's place in the hatch clear: whatever is not his own vehicle and comes within
/// reach of his eyes, a flagpole that he stands on, a tree that he pushes into or a man who climbs
/// past, is not drawn until it has gone again. Its object is the eyes; the vehicle is the nearest
/// ancestor that holds a `Unit`. Only pictures need this, so it works just before each.
class ClearHatch : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<ClearHatch>& type);

private:
    void OnFirstFrame() override;
    void OnActivated() override;
    void OnDeactivated() override;

    void KeepClear();
    bool IsInTheWay(const engine::MeshRenderer& renderer) const;
    void ShowAgainWhatHasGone();

    /// Metres around the eyes.
    float _reach = 1.5f;
    engine::Ref<engine::SceneObject> _vehicle;
    std::vector<engine::Ref<engine::MeshRenderer>> _hidden;
};

} // namespace Zelkova
