#pragma once

// The router messages that all parts of the game share. A handler reads the fields during its call
// and keeps no reference to the message.

#include "engine/scene/MessageRouter.h"
#include "engine/scene/SceneObject.h"
#include "game/input/OverObjectDisposition.h"

namespace engine {
class Camera;
}

namespace Zelkova {

class SceneLoader;

// Scenes

/// A transition has begun. The services are still there for another 0.3 s.
struct SceneChangingMessage {
    SceneLoader* Loader = nullptr;
    std::string NewSceneName;
    /// The new scene is a battle.
    bool IsScenario = false;
};

/// From the scene's root, one frame after its first.
struct SceneChangedMessage {};

struct FadeScreenMessage {
    enum class Fade {
        /// Covers the view.
        In,
        Out
    };

    Fade Direction = Fade::In;
};

/// A user-made scenario has brought its own camera.
struct MainCameraChangedMessage {
    engine::Camera* NewMainCamera = nullptr;
};

// The player's commands

/// A short press of the main button.
struct SelectedMessage {
    /// The reticle's aim point.
    engine::Vec3 SelectedPos{};
    engine::SceneObject* SelectedObject = nullptr;
    OverObjectDisposition Disposition = OverObjectDisposition::Neutral;
};

struct CenterTurretMessage {};

struct BinocularsActiveMessage {
    bool IsActive = false;
};

/// From the player's commander to his gunner and loader.
struct EngageTargetMessage {
    engine::Vec3 SelectedPos{};
    /// None for a point on the ground, at which the turret is only turned.
    engine::SceneObject* SelectedObject = nullptr;
};

struct EngagingTargetMessage {
    engine::SceneObject* Target = nullptr;
};

// The match

/// The first shot of the match.
struct ShotsFiredMessage {};

struct DevicePlayerKilledMessage {};

struct AfterActionReportShownMessage {
    int XpEarned = 0;
    bool IsVictory = false;
    int NumInfantryCasualtiesInflicted = 0;
    int NumTankCasualtiesInflicted = 0;
    int NumVehicleCasualtiesInflicted = 0;
};

struct ShowScenarioLeaderboardMessage {};

struct ShowTipMessage {
    std::string TipText;
};

// The application

/// Whether the download of the expansion file runs.
struct ObbDownloadingMessage {
    bool IsDownloading = false;
};

struct AppPauseStateMessage {
    bool IsAppPaused = false;
};

} // namespace Zelkova
