#pragma once

#include "engine/render/assets/Mesh.h"

/// Plain white meshes, one unit across and centred on the origin.
namespace engine::Shapes {

/// The flat ones stand in the xy plane and are seen from -z, as by a camera looking along +z.
MeshPart Quad();
MeshPart Disc();
/// The outer quarter of the disc.
MeshPart Ring();
MeshPart Cube();
MeshPart Sphere();

/// By the name of its function above.
std::optional<MeshPart> Find(std::string_view name);

} // namespace engine::Shapes
