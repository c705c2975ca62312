/*
 * Moves a capture zone's possession between 0 and 1 and shows it as the height, size and material
 * of a flag. `WatchZone` counts the units in the zone every 2.5 seconds and sets a velocity, which
 * `OnFrame` applies until the next count. In a two-player match the master client sends possession
 * and alarm, and the slave client takes both from its message handlers without counting.
 * `UpdateFlag` turns possession into what is seen.
 */
#include "game/scenario/VictoryFlag.h"

#include "engine/audio/AudioSource.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/components/MeshRenderer.h"
#include "engine/scene/Time.h"
#include "engine/scene/reflection/TypeBuilder.h"
#include "game/battle/units/Unit.h"
#include "game/net/NetworkManager.h"
#include "game/scenario/ScenarioState.h"
#include "game/shell/LayerManager.h"
#include "game/shell/utilities/Yielders.h"

namespace Zelkova {

using namespace engine;

namespace {

constexpr float CheckSeconds = 2.5f;

// These are in possession, or in possession a second.
constexpr float Neutral = 0.5f;
constexpr float HeldByForceZero = 0.01f;
constexpr float HeldByForceOne = 0.99f;
constexpr float NeutralSnapDistance = 0.031f;
constexpr float FlagShrinkDistance = 0.15f;
constexpr float DriftSpeed = 0.03f;
// A majority of one unit needs 30 seconds from 0 to 1. With a `_minCaptureTime` of 10 the cap in
// `OnFrame` is 0.1 a second, so three votes reach it and more bring no gain.
constexpr float SpeedPerVote = 1.0f / 30.0f;

int VoteOf(const Unit& unit) {
    return unit.ForceIndex() == 1 ? 1 : -1;
}

} // namespace

void VictoryFlag::Describe(TypeBuilder<VictoryFlag>& type) {
    type.Setting("_startForceIndex", &VictoryFlag::_startForceIndex)
        .Setting("_forceFlags", &VictoryFlag::_forceFlags)
        .Setting("_minCaptureTime", &VictoryFlag::_minCaptureTime)
        .Setting("_captureRadius", &VictoryFlag::_captureRadius)
        .Setting("_capturableClassifications", &VictoryFlag::_capturableClassifications)
        .Setting("_onlyDevicePlayer", &VictoryFlag::_onlyDevicePlayer)
        .Setting("_flag", &VictoryFlag::_flag);
}

void VictoryFlag::OnSettingsRead(const Json& settings) {
    // `OnFirstFrame` divides by this time, and `SetForceFlag` indexes the materials with 0 or 1
    // unchecked.
    if (_minCaptureTime <= 0.0f) settings.Fail("_minCaptureTime must be above 0");
    if (_flag && _forceFlags.size() != 2)
        settings.Fail("_forceFlags needs a material for each side");
}

void VictoryFlag::OnCreated() {
    _instances.push_back(this);
    if (_flag) _defaultLocalScale = _flag->LocalScale();
}

void VictoryFlag::OnFirstFrame() {
    _captureAudio = Find<AudioSource>();
    // The height must be read before `WatchZone` starts, as `UpdateFlag` moves the flag from then
    // on.
    if (_flag) _maxFlagHeight = _flag->LocalPosition().y;
    _maxCaptureSpeed = 1.0f / _minCaptureTime;
    StartRoutine(WatchZone());
}

void VictoryFlag::OnFrame() {
    if (ScenarioState::IsSlaveClient()) return;
    const float velocity = std::clamp(_captureVelocity, -_maxCaptureSpeed, _maxCaptureSpeed);
    _possession = Clamp01(_possession + velocity * Time::Delta());
    UpdateFlag();
}

std::optional<int> VictoryFlag::Holder() const {
    // At exactly 0.01 or 0.99 nobody holds it yet.
    if (_possession < HeldByForceZero) return 0;
    if (_possession > HeldByForceOne) return 1;
    return std::nullopt;
}

bool VictoryFlag::CanCapture(const Unit& unit) const {
    return !unit.IsKnockedOut() &&
           std::ranges::count(_capturableClassifications, unit.Classification()) > 0;
}

Routine VictoryFlag::WatchZone() {
    if (ScenarioState::IsMultiplayer()) {
        // Both clients start from neutral on their own, so they agree before the first message;
        // `_startForceIndex` sets the start in solo alone.
        _possession = Neutral;
        co_await NextFrame();
    } else {
        _possession = _startForceIndex == 1 ? 1.0f : 0.0f;
    }
    UpdateFlag();
    // The slave client's routine ends here, and messages drive its possession from then on.
    if (ScenarioState::IsSlaveClient()) {
        FollowMasterClient();
        co_return;
    }
    while (true) {
        co_await Yielders::WaitSeconds(CheckSeconds);
        CheckPossession();
    }
}

void VictoryFlag::FollowMasterClient() {
    NetworkManager& network = NetworkManager::Instance();
    network.AddHandler<VictoryLocationStatusNetworkMessage>(
        this, &VictoryFlag::HandleStatusNetworkMessage);
    network.AddHandler<VictoryLocationAlarmNetworkMessage>(this,
                                                           &VictoryFlag::HandleAlarmNetworkMessage);
}

void VictoryFlag::CheckPossession() {
    const int votes = CountVotes();
    if (votes == 0) {
        Drift();
    } else {
        // The velocity holds until the next check, even if the zone empties in between. Three
        // units against three give 0 votes, which counts as uncontested: the flag drifts and the
        // alarm is silent.
        _captureVelocity = static_cast<float>(votes) * SpeedPerVote;
    }
    SetIsAlarmActive(votes != 0);
    if (ScenarioState::IsMultiplayer()) SendPossession();
}

int VictoryFlag::CountVotes() const {
    const Vec3 center = Object().Position();
    if (_onlyDevicePlayer) {
        const Unit* const player = Unit::DevicePlayerUnit();
        if (!player) return 0;
        const float distance = Length(Flat(player->Object().Position() - center));
        return distance < _captureRadius ? VoteOf(*player) : 0;
    }

    int votes = 0;
    for (const Collider* const collider :
         Physics::OverlapSphere(center, _captureRadius, LayerManager::LayerUnitsMask)) {
        const Unit* const unit = collider->FindAbove<Unit>();
        if (unit && CanCapture(*unit)) votes += VoteOf(*unit);
    }
    return votes;
}

void VictoryFlag::Drift() {
    if (!ScenarioState::IsMultiplayer()) {
        // A solo location returns to its first holder. With side 1 as that holder, possession 0.6
        // and the default capture time, 0.03 a second takes about 13 seconds to pass 0.99;
        // `Holder` then names side 1 and the next check stops the drift.
        const bool isBack = Holder() == _startForceIndex;
        _captureVelocity = isBack ? 0.0f : _startForceIndex == 1 ? DriftSpeed : -DriftSpeed;
    } else if (std::abs(_possession - Neutral) < NeutralSnapDistance) {
        _possession = Neutral;
        _captureVelocity = 0.0f;
    } else {
        _captureVelocity = _possession < Neutral ? DriftSpeed : -DriftSpeed;
    }
}

void VictoryFlag::SendPossession() const {
    auto& status = NetworkMessageRegistry::GetNetworkMessage<VictoryLocationStatusNetworkMessage>();
    if (Approximately(status.Posession, _possession)) return;
    status.Posession = _possession;
    NetworkManager::Instance().SendMessage(status);
}

void VictoryFlag::SetIsAlarmActive(bool isActive) {
    // Each check calls this, so a repeat of the same state must neither touch the sound nor send
    // again.
    if (std::exchange(_isAlarmActive, isActive) == isActive) return;
    if (_captureAudio && !isActive) _captureAudio->Stop();
    if (_captureAudio && isActive && !_captureAudio->IsPlaying()) _captureAudio->Play();

    // The slave client gets here through the alarm message and must not send it back.
    if (!ScenarioState::IsMasterClient()) return;
    auto& alarm = NetworkMessageRegistry::GetNetworkMessage<VictoryLocationAlarmNetworkMessage>();
    alarm.IsAlarmActive = isActive;
    NetworkManager::Instance().SendMessage(alarm);
}

void VictoryFlag::HandleStatusNetworkMessage(const VictoryLocationStatusNetworkMessage& message) {
    if (Approximately(message.Posession, _possession)) return;
    _possession = Clamp01(message.Posession);
    // `OnFrame` returns early on the slave client, so the flag has to be updated here.
    UpdateFlag();
}

void VictoryFlag::HandleAlarmNetworkMessage(const VictoryLocationAlarmNetworkMessage& message) {
    SetIsAlarmActive(message.IsAlarmActive);
}

void VictoryFlag::UpdateFlag() {
    if (!_flag) return;
    SetForceFlag(_possession <= Neutral ? 0 : 1);

    // Possession 0.8 gives a lead of 0.3: 0.6 of the full height, at full size. At 0.55 the lead
    // of 0.05 gives a tenth of the height and a third of the size. At neutral the scale is 0,
    // which hides the change of material.
    const float lead = std::abs(_possession - Neutral);
    const Vec3 position = _flag->LocalPosition();
    _flag->SetLocalPosition({position.x, lead / Neutral * _maxFlagHeight, position.z});
    _flag->SetLocalScale(_defaultLocalScale * Clamp01(lead / FlagShrinkDistance));
}

void VictoryFlag::SetForceFlag(int forceIndex) {
    // `_currentForceFlag` starts empty, so the first call gets past this test and sets the
    // material.
    if (std::exchange(_currentForceFlag, forceIndex) == forceIndex) return;
    if (auto* const cloth = _flag->Find<MeshRenderer>()) {
        cloth->SetMaterial(_forceFlags[static_cast<std::size_t>(forceIndex)]);
    }
}

} // namespace Zelkova
