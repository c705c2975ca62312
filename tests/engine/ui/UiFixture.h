#pragma once

#include "engine/device/DeviceTypes.h"
#include "engine/render/RenderTypes.h"
#include "engine/ui/Rectangle.h"
#include "engine/ui/UiTypes.h"
#include "support/WorldTest.h"

namespace engine {

/// A world with a main camera at the origin that looks along +z.
class UiFixture : public support::WorldTest {
protected:
    UiFixture() {
        RegisterDeviceTypes(Types());
        RegisterRenderTypes(Types());
        RegisterUiTypes(Types());
        Spawn(R"({"tag": "MainCamera", "Camera": {}})");
    }

    static Rect BoundsOf(SceneObject& canvas, std::string_view path) {
        return Rectangle::Of(*canvas.FindChild(path)).BoundsIn(canvas);
    }
};

} // namespace engine
