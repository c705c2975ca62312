#pragma once

// Bindings for the picture or the colour of their own object's graphic.

#include "engine/ui/graphics/Picture.h"
#include "engine/ui/text/Label.h"
#include "game/velagui/bindings/Binding.h"

namespace Zelkova {

/// Takes a sprite or a texture; no value stands for a transparent placeholder.
class SpriteBinding : public PropertyBinding {
public:
    static void Describe(engine::TypeBuilder<SpriteBinding>& type);

protected:
    SpriteBinding() = default;

    bool IsSliced() const { return _slicedBorders != engine::Margins(); }
    /// None for a value of any other kind.
    engine::SpritePtr SpriteOf(const engine::Value& value);

private:
    engine::Margins _slicedBorders;
    std::shared_ptr<const engine::Texture> _placeholder;
};

class ImageBinding : public SpriteBinding {
public:
    static void Describe(engine::TypeBuilder<ImageBinding>& type);

protected:
    void ReceiveValue(const engine::Value& value) override;

private:
    bool _setToNativeSize = false;
};

/// No value leaves the picture without a sprite.
class NullableImageBinding : public ImageBinding {
    void ReceiveValue(const engine::Value& value) override;
};

enum class ButtonImageTarget { Pressed };
constexpr auto EnumNames(ButtonImageTarget) {
    return std::array{"Pressed"};
}

/// Sets the sprite that its button shows while pressed, and clears the others.
class ButtonImageBinding : public SpriteBinding {
public:
    static void Describe(engine::TypeBuilder<ButtonImageBinding>& type);

private:
    void ReceiveValue(const engine::Value& value) override;

    ButtonImageTarget _buttonImageTarget = ButtonImageTarget::Pressed;
};

class RawImageBinding : public PropertyBinding {
    void ReceiveValue(const engine::Value& value) override;
};

class ImageFillBinding : public PropertyBinding {
    void ReceiveValue(const engine::Value& value) override;
};

/// Switches its object's renderer off while there is no picture to show.
class ParticleSystemTextureBinding : public PropertyBinding {
    void ReceiveValue(const engine::Value& value) override;
};

void WarnOfMissingGraphic(const engine::Component& binding, const std::type_info& kind);

/// Sets the colour (a `Color`) or only the alpha (a `float`) of a graphic of one kind.
template <class Kind, class Channel>
class TintBinding : public PropertyBinding {
    void OnFirstFrame() override {
        if (!Find<Kind>()) WarnOfMissingGraphic(*this, typeid(Kind));
        PropertyBinding::OnFirstFrame();
    }

    void ReceiveValue(const engine::Value& value) override {
        Kind* const graphic = Find<Kind>();
        const std::optional<Channel> tint = value.Exactly<Channel>();
        if (graphic && tint) Tint(*graphic, *tint);
    }

    static void Tint(Kind& graphic, engine::Color color) { graphic.SetColor(color); }
    static void Tint(Kind& graphic, float alpha) { graphic.SetAlpha(alpha); }
};

class ColorBinding : public TintBinding<engine::Graphic, engine::Color> {};
class ImageAlphaBinding : public TintBinding<engine::Picture, float> {};
class RichTextAlphaBinding : public TintBinding<engine::RichLabel, float> {};
class RichTextColorBinding : public TintBinding<engine::RichLabel, engine::Color> {};

} // namespace Zelkova
