#include "engine/render/RenderTypes.h"

#include "engine/render/Atmosphere.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Model.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/TrailRenderer.h"
#include "engine/render/Water.h"
#include "engine/scene/reflection/TypeRegistry.h"

namespace engine {

void RegisterRenderTypes(TypeRegistry& types) {
    types.Add<Atmosphere, Camera, Light, Material, MeshRenderer, ParticleSystem, TrailRenderer,
              Water>();
    types.AddImporter(".glb", ImportModel);
}

} // namespace engine
