#pragma once

// Small functions on the engine's types.

#include "engine/core/Random.h"
#include "engine/scene/SceneObject.h"

#include <optional>

namespace engine {
class Image;
}

namespace Zelkova {

namespace ListExtensions {

/// Makes every order equally likely.
template <class T>
void Shuffle(std::vector<T>& list) {
    for (int index = static_cast<int>(list.size()) - 1; index > 0; --index) {
        std::swap(list[index], list[engine::Random().Range(0, index + 1)]);
    }
}

} // namespace ListExtensions

namespace SceneObjectExtensions {

/// Whether the object and all its ancestors are active.
inline bool GetActive(const engine::SceneObject& object) {
    return object.IsActiveInHierarchy();
}

} // namespace SceneObjectExtensions

namespace SceneNodeExtensions {

/// Depth first, beginning with `node` itself.
engine::SceneObject* FindChildByName(engine::SceneObject& node, std::string_view childName);

} // namespace SceneNodeExtensions

namespace VectorExtensions {

inline float OffsetSqrMagnitude(engine::Vec3 from, float toX, float toY, float toZ) {
    return engine::SqrDistance(from, {toX, toY, toZ});
}

inline float OffsetSqrMagnitude2d(engine::Vec3 from, float toX, float toZ) {
    return OffsetSqrMagnitude(from, toX, from.y, toZ);
}

} // namespace VectorExtensions

namespace TextureImageExtensions {

/// The part of the rectangle that lies within `source`, or none. `top` counts rows in the image's
/// own order, which is from the bottom.
std::optional<engine::Image> CropTexture(const engine::Image& source, int left, int top, int width,
                                         int height);

} // namespace TextureImageExtensions
} // namespace Zelkova
