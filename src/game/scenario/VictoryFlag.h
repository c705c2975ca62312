#pragma once

#include "engine/scene/Component.h"
#include "game/battle/units/ITarget.h"

#include <optional>

namespace engine {
class AudioSource;
struct Material;
} // namespace engine

namespace Zelkova {

class Unit;
class VictoryLocationAlarmNetworkMessage;
class VictoryLocationStatusNetworkMessage;

/// The capture state of a `VictoryLocation`, its flag and its alarm. In a two-player match the
/// master client works it out and the other only shows it.
class VictoryFlag : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<VictoryFlag>& type);

    /// All those of the loaded scenes, the oldest first.
    static const std::vector<VictoryFlag*>& Instances() { return _instances; }

    /// Who holds it at the start of a solo match. Set it before the first frame.
    int StartForceIndex() const { return _startForceIndex; }
    void SetStartForceIndex(int forceIndex) { _startForceIndex = forceIndex; }

    /// From 0, held by side 0, through neutral to 1, held by side 1.
    float CurrentPossession() const { return _possession; }
    /// The side that holds it fully, if one does.
    std::optional<int> Holder() const;

    /// One side outnumbers the other in the zone.
    bool IsAlarmActive() const { return _isAlarmActive; }
    void SetIsAlarmActive(bool isActive);

    bool CanCapture(const Unit& unit) const;

    void HandleStatusNetworkMessage(const VictoryLocationStatusNetworkMessage& message);
    void HandleAlarmNetworkMessage(const VictoryLocationAlarmNetworkMessage& message);

private:
    void OnSettingsRead(const engine::Json& settings) override;
    void OnCreated() override;
    void OnFirstFrame() override;
    void OnFrame() override;
    void OnDestroyed() override { std::erase(_instances, this); }

    engine::Routine WatchZone();
    void FollowMasterClient();
    void CheckPossession();
    /// Side 1's capturers less side 0's.
    int CountVotes() const;
    /// Sets an uncontested location on its way back to neutral or to its first holder.
    void Drift();
    void SendPossession() const;
    void UpdateFlag();
    void SetForceFlag(int forceIndex);

    static inline std::vector<VictoryFlag*> _instances;

    int _startForceIndex = 0;
    /// By side.
    std::vector<std::shared_ptr<const engine::Material>> _forceFlags;
    /// The shortest time from one side's hands into the other's.
    float _minCaptureTime = 30.0f;
    float _captureRadius = 30.0f;
    std::vector<TargetClassification> _capturableClassifications;
    bool _onlyDevicePlayer = false;
    /// Authored at its full height.
    engine::Ref<engine::SceneObject> _flag;

    float _possession = 0.0f;
    float _captureVelocity = 0.0f;
    float _maxCaptureSpeed = 0.0f;
    std::optional<int> _currentForceFlag;
    float _maxFlagHeight = 0.0f;
    engine::Vec3 _defaultLocalScale{1.0f};
    engine::Ref<engine::AudioSource> _captureAudio;
    bool _isAlarmActive = false;
};

} // namespace Zelkova
