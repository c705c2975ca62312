/*
 * Names a material's settings for files and compares two materials by the same nine fields, so a
 * new field that affects the look belongs in both lists.
 */
#include "engine/render/assets/Material.h"

#include "engine/scene/reflection/TypeBuilder.h"

namespace engine {

void Material::Describe(TypeBuilder<Material>& type) {
    type.Setting("_Color", &Material::color)
        .Setting("texture", &Material::texture)
        .Setting("textureScale", &Material::textureScale)
        .Setting("textureOffset", &Material::textureOffset)
        .Setting("blend", &Material::blend)
        .Setting("stage", &Material::stage)
        .Setting("lit", &Material::isLit)
        .Setting("twoSided", &Material::isTwoSided)
        .Setting("coversView", &Material::coversView);
}

// Textures compare by pointer, so two separate copies of one picture count as different looks.
// `Model::Flattened` merges parts by this answer.
bool Material::LooksLike(const Material& other) const {
    const auto look = [](const Material& m) {
        return std::tie(m.color, m.texture, m.textureScale, m.textureOffset, m.blend, m.stage,
                        m.isLit, m.isTwoSided, m.coversView);
    };
    return look(*this) == look(other);
}

} // namespace engine
