#pragma once

#include "assets/model/Model.h"
#include "assets/texture/Canvas.h"

namespace assets {

/// From where a model is seen, in degrees. Yaw 0 faces its front; positive pitch looks down.
struct PortraitView {
    float yaw = 40.0f;
    float pitch = 22.0f;
    float zoom = 1.0f; ///< 1 fits the whole model.
};

/// Draws a sunlit model on a clear ground, without perspective and without a graphics device.
Canvas DrawPortrait(const Model& model, Int2 size, const PortraitView& view);

} // namespace assets
