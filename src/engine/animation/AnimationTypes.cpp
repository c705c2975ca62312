/*
 * Adds the animator to the given registry of types.
 */
#include "engine/animation/AnimationTypes.h"

#include "engine/animation/Animator.h"
#include "engine/scene/reflection/TypeRegistry.h"

namespace engine {

void RegisterAnimationTypes(TypeRegistry& types) {
    types.Add<Animator>();
}

} // namespace engine
