/*
 * Holds a non-owning pointer to the installed headset; while it is null, `Current` hands out a
 * shared base-class object, so callers need no null check.
 */
#include "engine/device/Headset.h"

#include "engine/device/Input.h"

namespace engine {
namespace {

Headset* installed = nullptr;

} // namespace

Headset& Headset::Current() {
    static Headset none;
    return installed ? *installed : none;
}

void Headset::Install(Headset* headset) {
    installed = headset;
}

Vec2 Headset::EyeImageSize() const {
    return Input::ScreenSize();
}

} // namespace engine
