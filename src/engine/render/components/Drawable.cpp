/*
 * Lists effects while they are active and starts their quads off with the look they share.
 */
#include "engine/render/components/Drawable.h"

#include "engine/render/Graphics.h"
#include "engine/scene/reflection/TypeBuilder.h"

namespace engine {

void Effect::Describe(TypeBuilder<Effect>& type) {
    type.Setting("texture", &Effect::_texture)
        .Setting("glow", &Effect::_glow)
        .Setting("lit", &Effect::_isLit);
}

EffectQuad Effect::BlankQuad() const {
    // The quad only borrows the texture, which the effect keeps alive. With "lit" unset, a glow of
    // 0 gives a lit quad and 0.3 an unlit one.
    return {.texture = _texture.get(), .glow = _glow, .isLit = _isLit.value_or(_glow == 0.0f)};
}

void Effect::OnActivated() {
    Graphics::Get().Active().effects.push_back(this);
}

void Effect::OnDeactivated() {
    std::erase(Graphics::Get().Active().effects, this);
}

} // namespace engine
