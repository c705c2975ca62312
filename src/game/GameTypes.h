#pragma once

namespace engine {
class TypeRegistry;
}

namespace Zelkova {

/// Adds every class of the game that content may name.
void RegisterGameTypes(engine::TypeRegistry& types);

// One for each folder.
void RegisterBattleScreenTypes(engine::TypeRegistry& types);
void RegisterBattleTypes(engine::TypeRegistry& types);
void RegisterBindingTypes(engine::TypeRegistry& types);
void RegisterInputTypes(engine::TypeRegistry& types);
void RegisterNetTypes(engine::TypeRegistry& types);
void RegisterMenuTypes(engine::TypeRegistry& types);
void RegisterOnlineTypes(engine::TypeRegistry& types);
void RegisterScenarioTypes(engine::TypeRegistry& types);
void RegisterShellTypes(engine::TypeRegistry& types);
void RegisterVelaGuiTypes(engine::TypeRegistry& types);

} // namespace Zelkova
