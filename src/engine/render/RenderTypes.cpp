/*
 * Enters the drawing components and `Material` in the type registry it is given, and ties `.glb`
 * files to the model importer.
 */
#include "engine/render/RenderTypes.h"

#include "engine/render/assets/Model.h"
#include "engine/render/components/Atmosphere.h"
#include "engine/render/components/Camera.h"
#include "engine/render/components/Light.h"
#include "engine/render/components/MeshRenderer.h"
#include "engine/render/components/ParticleSystem.h"
#include "engine/render/components/TrailRenderer.h"
#include "engine/render/components/Water.h"
#include "engine/scene/reflection/TypeRegistry.h"

namespace engine {

void RegisterRenderTypes(TypeRegistry& types) {
    types.Add<Atmosphere, Camera, Light, Material, MeshRenderer, ParticleSystem, TrailRenderer,
              Water>();
    // Hands over the function itself, so this line imports no model; that waits until something
    // calls it.
    types.AddImporter(".glb", ImportModel);
}

} // namespace engine
