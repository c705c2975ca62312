/*
 * Shows bound sprites, textures and fill amounts on the graphic components of the binding's own
 * object. SpriteBinding turns a value into a sprite for the image and button bindings, while the
 * others set a texture or a number directly. A missing component makes an update do nothing.
 */
#include "game/velagui/bindings/GraphicBindings.h"

#include "engine/core/Log.h"
#include "engine/render/components/Drawable.h"
#include "engine/scene/reflection/TypeBuilder.h"
#include "engine/ui/widgets/Selectable.h"

namespace Zelkova {

using namespace engine;

namespace {

constexpr Int2 PlaceholderSize{8, 8};

// Accepts a sprite or a texture; for anything else the result is null.
std::shared_ptr<const Texture> TextureOf(const Value& value) {
    if (const auto* sprite = value.AsObject<Sprite>()) return sprite->GetTexture();
    const auto* const texture = value.AsObject<Texture>();
    return texture ? texture->shared_from_this() : nullptr;
}

} // namespace

void SpriteBinding::Describe(TypeBuilder<SpriteBinding>& type) {
    type.Extends<PropertyBinding>().Setting("slicedBorders", &SpriteBinding::_slicedBorders);
}

// A ready sprite is used as it is unless borders are set; then a new one is built from its
// texture. None gives a transparent placeholder, made once and reused, and a value of another type
// gives null.
SpritePtr SpriteBinding::SpriteOf(const Value& value) {
    if (const SpritePtr sprite = value.AsShared<Sprite>(); sprite && !IsSliced()) return sprite;
    if (value.IsNone() && !_placeholder) {
        _placeholder = std::make_shared<Texture>(Image(PlaceholderSize, Pixel{.a = 0}));
    }
    const auto texture = value.IsNone() ? _placeholder : TextureOf(value);
    return texture ? std::make_shared<Sprite>(texture, _slicedBorders) : nullptr;
}

void ImageBinding::Describe(TypeBuilder<ImageBinding>& type) {
    type.Extends<SpriteBinding>().Setting("setToNativeSize", &ImageBinding::_setToNativeSize);
}

void ImageBinding::ReceiveValue(const Value& value) {
    auto* const picture = Find<Picture>();
    if (!picture) return;
    // A value that yields no sprite leaves the present one in place.
    if (const SpritePtr sprite = SpriteOf(value)) picture->SetSprite(sprite);
    if (IsSliced()) picture->SetSliced(true);
    if (_setToNativeSize) picture->SetNativeSize();
}

// None removes the sprite here, where the base class would show the transparent placeholder.
void NullableImageBinding::ReceiveValue(const Value& value) {
    if (!value.IsNone()) return ImageBinding::ReceiveValue(value);
    if (auto* picture = Find<Picture>()) picture->SetSprite(nullptr);
}

void ButtonImageBinding::Describe(TypeBuilder<ButtonImageBinding>& type) {
    type.Extends<SpriteBinding>().Setting("buttonImageTarget",
                                          &ButtonImageBinding::_buttonImageTarget);
}

void ButtonImageBinding::ReceiveValue(const Value& value) {
    auto* const button = Find<Button>();
    const SpritePtr sprite = SpriteOf(value);
    if (button && sprite) button->SetSprites({.pressed = sprite});
}

void RawImageBinding::ReceiveValue(const Value& value) {
    auto* const picture = Find<RawPicture>();
    // Only a texture is shown; a sprite or none clears the picture.
    if (picture) picture->SetTexture(value.AsObject<Texture>() ? TextureOf(value) : nullptr);
}

void ImageFillBinding::ReceiveValue(const Value& value) {
    auto* const picture = Find<Picture>();
    if (const auto amount = ToNumber(value); amount && picture) picture->SetFillAmount(*amount);
}

void ParticleSystemTextureBinding::ReceiveValue(const Value& value) {
    auto* const renderer = Find<Drawable>();
    if (!renderer) return;
    const std::shared_ptr<const Texture> texture = TextureOf(value);
    // Without a texture the renderer is switched off and keeps its last one; the next texture
    // switches it on again.
    renderer->SetEnabled(texture != nullptr);
    if (texture) renderer->SetTexture(texture);
}

// The binding is passed by reference to its base, yet typeid gives its actual class, so the log
// names the concrete binding.
void WarnOfMissingGraphic(const Component& binding, const std::type_info& kind) {
    Log::Warning("{} on {} has no {} to operate on and will be ignored", ClassName(typeid(binding)),
                 binding.Object().Path(), ClassName(kind));
}

} // namespace Zelkova
