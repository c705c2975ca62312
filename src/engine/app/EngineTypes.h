#pragma once

namespace engine {

class TypeRegistry;

/// Adds every class of the engine that content may name.
void RegisterEngineTypes(TypeRegistry& types);

} // namespace engine
