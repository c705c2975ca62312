/*
 * Finds an object by exact name in a subtree, and copies out the part of an image that a rectangle
 * covers.
 */
#include "game/shell/utilities/Extensions.h"

#include "engine/render/assets/Image.h"

namespace Zelkova {

using namespace engine;

SceneObject* SceneNodeExtensions::FindChildByName(SceneObject& node, std::string_view childName) {
    for (SceneObject* object : node.Subtree()) {
        if (object->Name() == childName) return object;
    }
    return nullptr;
}

std::optional<Image> TextureImageExtensions::CropTexture(const Image& source, int left, int top,
                                                         int width, int height) {
    const Int2 first = glm::max(Int2(left, top), 0);
    // The far edge is clamped before the start is subtracted: `left` = -2 with `width` = 5 gives
    // columns 0 to 2 of a larger image, not five.
    const Int2 size = glm::min(Int2(left + width, top + height), source.Size()) - first;
    if (size.x <= 0 || size.y <= 0) return std::nullopt;

    Image cropped(size);
    for (int y = 0; y < size.y; ++y) {
        for (int x = 0; x < size.x; ++x) {
            cropped.At(x, y) = source.At(first.x + x, first.y + y);
        }
    }
    return cropped;
}

} // namespace Zelkova
