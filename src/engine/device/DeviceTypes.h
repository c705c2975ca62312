#pragma once

namespace engine {

class TypeRegistry;

/// Also makes the world call `InputFeed::BeginFrame` at the start of each frame.
void RegisterDeviceTypes(TypeRegistry& types);

} // namespace engine
