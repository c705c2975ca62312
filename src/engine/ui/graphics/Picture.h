#pragma once

#include "engine/ui/graphics/Graphic.h"

namespace engine {

/// A texture as the interface shows it. Content names a picture file, or writes {"texture": path,
/// "border": margins}.
class Sprite : public Asset {
public:
    static std::shared_ptr<Sprite> Load(const std::string& path);
    static std::shared_ptr<Sprite> FromInline(const Json& json);

    explicit Sprite(std::shared_ptr<const Texture> texture, Margins border = {})
        : _texture(std::move(texture)), _border(border) {}

    const std::shared_ptr<const Texture>& GetTexture() const { return _texture; }
    /// In pixels: the frame that a sliced picture does not stretch.
    const Margins& Border() const { return _border; }

private:
    std::shared_ptr<const Texture> _texture;
    Margins _border;
};

using SpritePtr = std::shared_ptr<const Sprite>;

/// How a picture that is partly filled grows.
enum class FillMode { FromLeft, FromRight, FromBottom, FromTop, Clockwise };
constexpr auto EnumNames(FillMode) {
    return std::array{"FromLeft", "FromRight", "FromBottom", "FromTop", "Clockwise"};
}

/// Shows a sprite, or without one a panel of its colour that may be rounded and bordered.
class Picture : public Graphic {
public:
    static void Describe(TypeBuilder<Picture>& type);

    const SpritePtr& GetSprite() const { return _sprite; }
    void SetSprite(const SpritePtr& sprite) { Change(_sprite, sprite); }
    /// Shown in place of the sprite while set.
    const SpritePtr& OverrideSprite() const { return _overrideSprite; }
    void SetOverrideSprite(const SpritePtr& sprite) { Change(_overrideSprite, sprite); }
    void SetSliced(bool isSliced) { Change(_isSliced, isSliced); }
    float FillAmount() const { return _fillAmount; }
    void SetFillAmount(float amount) { Change(_fillAmount, Clamp01(amount)); }
    /// Makes the rectangle as many units large as the sprite has pixels.
    void SetNativeSize();

private:
    void BuildMesh(TriangleStream& mesh, const Rect& rect, Color color) override;
    const Texture* MeshTexture() const override;

    const Sprite* ShownSprite() const {
        return (_overrideSprite ? _overrideSprite : _sprite).get();
    }
    bool HasSmoothEdges() const { return _radius > 0.0f || _border > 0.0f; }
    void BuildSprite(TriangleStream& mesh, const Rect& rect, Color color) const;
    void BuildPanel(TriangleStream& mesh, const Rect& rect, Color color) const;
    void CutToFill(TriangleStream& mesh, const Rect& rect) const;

    SpritePtr _sprite;
    bool _isSliced = false;
    bool _keepsAspect = false;
    float _radius = 0.0f;
    float _border = 0.0f;
    Color _borderColor;
    FillMode _fillMode = FillMode::FromLeft;
    float _fillAmount = 1.0f;
    SpritePtr _overrideSprite;
};

/// Shows a texture as it is, such as a camera's picture.
class RawPicture : public Graphic {
public:
    static void Describe(TypeBuilder<RawPicture>& type);

    const std::shared_ptr<const Texture>& GetTexture() const { return _texture; }
    void SetTexture(std::shared_ptr<const Texture> texture) { _texture = std::move(texture); }

private:
    void BuildMesh(TriangleStream& mesh, const Rect& rect, Color color) override;
    const Texture* MeshTexture() const override;

    std::shared_ptr<const Texture> _texture;
    Ref<Camera> _camera;
    Rect _uv = WholeTexture;
};

} // namespace engine
