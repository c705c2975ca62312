/*
 * Tells the type registry which menu types exist: the screens and their rows, along with the badge
 * service, the keyboard key binding and the multiplayer notifier. What each type offers by name is
 * set out in its own Describe, so this list holds nothing but the types. MenuScreen, the base of
 * many of them, is not added here.
 */
#include "engine/scene/reflection/TypeRegistry.h"
#include "game/GameTypes.h"
#include "game/screens/menu/Leaderboard.h"
#include "game/screens/menu/MissionBoard.h"
#include "game/screens/menu/Profile.h"
#include "game/screens/menu/SmallScreens.h"
#include "game/screens/menu/Tutorial.h"
#include "game/screens/menu/custom/CustomScenarios.h"
#include "game/screens/menu/multiplayer/LobbyViewModel.h"
#include "game/screens/menu/multiplayer/PlatoonBuilder.h"

namespace Zelkova {

void RegisterMenuTypes(engine::TypeRegistry& types) {
    types.Add<MissionBoardViewModel, ScenarioChoiceViewModel, ScenarioPopupViewModel>();
    types.Add<LeaderboardEntryViewModel, LeaderboardViewModel, LevelBadgeManager,
              ScenarioLeaderboardViewModel>();
    types.Add<ChangeDisplayNameViewModel, CharClickBinding, ProfileAwardViewModel,
              ProfileViewModel>();
    types.Add<AuthenticateViewModel, DownloadObbViewModel, FeedbackViewModel,
              TutorialSlideViewModel, TutorialViewModel>();
    types.Add<CreatePlatoonViewModel, LobbyViewModel, MultiplayerNotifier, PlatoonUnitViewModel,
              SelectForceViewModel, SelectVehicleViewModel>();
    types.Add<CustomScenarioViewModel, RemoteScenarioChoiceViewModel,
              RemoteScenarioPopupViewModel>();
}

} // namespace Zelkova
