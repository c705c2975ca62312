#pragma once

#include "engine/render/assets/Image.h"
#include "engine/scene/content/Asset.h"

#include <memory>

namespace engine {

/// A picture to draw with. It lives in ordinary memory and needs no graphics device; the renderer
/// makes its own copy when it first meets it. Texture coordinates run from (0, 0) at the bottom
/// left to (1, 1) at the top right. Always held by a shared pointer.
class Texture : public Asset, public std::enable_shared_from_this<Texture> {
public:
    /// From a PNG or JPEG file.
    static std::shared_ptr<Texture> Load(const std::string& path);

    Texture() = default;
    explicit Texture(Image image) : _image(std::move(image)) {}

    Int2 Size() const { return _image.Size(); }
    const Image& GetImage() const { return _image; }
    /// For changing the picture, such as adding glyphs to an atlas. The renderer copies it again.
    Image& Edit() {
        ++_revision;
        return _image;
    }
    /// Grows with every `Edit`.
    int Revision() const { return _revision; }

private:
    Image _image;
    int _revision = 0;
};

} // namespace engine
