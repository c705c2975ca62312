#pragma once

#include "engine/render/components/EffectQuad.h"
#include "engine/scene/Component.h"

namespace engine {

/// Any component that shows something: a mesh renderer, a particle system or a trail. Disabling it
/// hides it.
class Drawable : public Component {
public:
    /// Shows `texture` in place of its own.
    virtual void SetTexture(std::shared_ptr<const Texture> texture) = 0;
};

/// A drawable made of small see-through quads.
class Effect : public Drawable {
public:
    static void Describe(TypeBuilder<Effect>& type);

    void SetTexture(std::shared_ptr<const Texture> texture) override {
        _texture = std::move(texture);
    }
    const std::shared_ptr<const Texture>& GetTexture() const { return _texture; }

    /// Appends how it looks now. `wind` is in metres a second.
    virtual void CollectQuads(Vec3 wind, std::vector<EffectQuad>& quads) const = 0;

protected:
    void OnActivated() override;
    void OnDeactivated() override;

    /// A quad with the effect's texture, glow and lighting.
    EffectQuad BlankQuad() const;

private:
    std::shared_ptr<const Texture> _texture;
    float _glow = 0.0f;
    /// Unless it is set, whatever does not glow is lit.
    std::optional<bool> _isLit;
};

} // namespace engine
