#include "engine/render/assets/Texture.h"

#include "engine/scene/content/Content.h"

namespace engine {

std::shared_ptr<Texture> Texture::Load(const std::string& path) {
    return std::make_shared<Texture>(Image::Decode(Content::Read(path), path));
}

} // namespace engine
