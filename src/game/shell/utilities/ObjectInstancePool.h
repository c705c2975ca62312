#pragma once

#include "engine/scene/content/Template.h"

namespace Zelkova {

/// Reusable copies of one template. A pool lasts for the whole run; the copies go with their scene.
/// It never activates, deactivates, places or resets them: that is the caller's business.
class ObjectInstancePool {
public:
    /// Only the first request for a template decides whether its pool logs what it does.
    static ObjectInstancePool& GetPool(const engine::TemplatePtr& original, bool debug = false);

    ObjectInstancePool(engine::TemplatePtr original, bool debug);

    /// The copy returned last, or a new one.
    engine::SceneObject& Get();
    void Return(engine::SceneObject& instance);
    /// For a copy that is about to be destroyed.
    void Remove(const engine::SceneObject& instance);

private:
    engine::TemplatePtr _template;
    std::vector<engine::Ref<engine::SceneObject>> _free;
    bool _debug;
};

} // namespace Zelkova
