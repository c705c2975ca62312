#include "playtest/Autoplay.h"

#include "engine/core/Log.h"
#include "engine/device/Input.h"
#include "engine/navigation/Navigation.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/components/Camera.h"
#include "game/battle/units/Selector.h"
#include "game/battle/units/Unit.h"
#include "game/battle/units/UnitManifest.h"
#include "game/battle/weapons/GunCarriage.h"
#include "game/scenario/ScenarioState.h"
#include "game/scenario/VictoryFlag.h"
#include "game/shell/LayerManager.h"
#include "game/shell/Messages.h"
#include "playtest/Senses.h"
#include "playtest/Stage.h"

namespace playtest {

using namespace engine;
using namespace Zelkova;

namespace {

constexpr float ThinkSeconds = 0.25f;
constexpr float SightRange = 450.0f;
/// A tank or a gun is picked before a soldier who is up to this many times nearer.
constexpr float CannonUrgency = 8.0f;
/// He drives on toward enemies who are further off than this.
constexpr float SoldierHaltRange = 120.0f;
constexpr float CannonHaltRange = 240.0f;
/// When a target outlasts this, he closes in for a while to get a better shot.
constexpr float PatienceSeconds = 30.0f;
constexpr float CloseInSeconds = 8.0f;
/// When no enemy has come or fallen for so long, he leaves a flag that he holds and goes after
/// them.
constexpr float LullSeconds = 50.0f;
/// He waits for vehicles within the first distance until one is the second ahead of him.
constexpr float EscortRange = 120.0f;
constexpr float EscortLead = 15.0f;

constexpr float ArrivalDistance = 8.0f;
constexpr float NearCornerDistance = 9.0f;
constexpr int MostNearCorners = 5;
constexpr float SteerTolerance = 6.0f;
constexpr float PivotAngle = 40.0f;
constexpr float StuckSeconds = 4.0f;
constexpr float StuckSpeed = 0.3f;
constexpr float ReverseSeconds = 2.5f;

/// Whether a click now would pick `unit`, as the reticle's colour tells a player.
bool IsUnderReticle(const Unit& unit) {
    using namespace LayerManager;
    const SceneObject& head = Camera::Main()->Object();
    const auto hit = Physics::Raycast(head.Position(), head.Forward(), SightRange,
                                      LayerTerrainMask | LayerBuildingsMask | LayerSelectorMask);
    const Selector* const selector = hit ? hit->collider->Find<Selector>() : nullptr;
    return selector && selector->GetUnit() == &unit;
}

void LogResult(const ScenarioState& match) {
    const auto losses = [&](auto count) {
        using enum TargetClassification;
        return fmt::format("{}/{}/{}", (match.*count)(Tank), (match.*count)(Vehicle),
                           (match.*count)(Infantry));
    };
    Log::Info("Autoplay: {}; tanks/vehicles/men lost {}, destroyed {}",
              match.HasDevicePlayerWon() ? "won" : "lost",
              losses(&ScenarioState::GetNumberOfFriendlyCasualties),
              losses(&ScenarioState::GetNumberOfEnemyCasualties));
}

bool IsSoldier(const Unit& unit) {
    return unit.Classification() == TargetClassification::Infantry &&
           !unit.Object().Find<GunCarriage>();
}

bool IsInSight(const SceneObject& mark) {
    using namespace LayerManager;
    const Vec3 eye = Camera::Main()->Object().Position();
    const Vec3 sight = mark.Position() - eye;
    return Length(sight) <= SightRange && !Physics::Raycast(eye, Normalized(sight), Length(sight),
                                                            LayerTerrainMask | LayerBuildingsMask);
}

Unit* WorstThreat(const Unit& own, const UnitManifest& manifest) {
    std::vector<Unit*> enemies = manifest.GetUnits(own.EnemyForceIndex());
    std::erase_if(enemies, [](const Unit* enemy) { return !IsInSight(enemy->AimHigh()); });
    if (enemies.empty()) return nullptr;
    return std::ranges::min(enemies, {}, [&](const Unit* enemy) {
        const float distance = Distance(own.Object().Position(), enemy->Object().Position());
        return IsSoldier(*enemy) ? distance : distance / CannonUrgency;
    });
}

/// A standing vehicle is cut out of the paths, so the first corners lead round his own hull. They
/// turn as he does, and he would chase them for ever.
Vec3 SteeringPoint(Vec3 position, Vec3 destination) {
    Vec3 corner = position;
    for (int count = 0; count < MostNearCorners; ++count) {
        corner =
            Navigation::NextCorner(corner, destination, AgentKind::Vehicle).value_or(destination);
        if (Length(Flat(corner - position)) > NearCornerDistance) break;
    }
    return corner;
}

/// Whether he has outrun all the friendly vehicles that are on the move around him.
bool IsOutInFront(const Unit& own, const UnitManifest& manifest) {
    bool hasEscort = false;
    for (const Unit* const other : manifest.GetUnits(own.ForceIndex())) {
        if (other == &own || IsSoldier(*other)) continue;
        const Vec3 offset = other->Object().Position() - own.Object().Position();
        if (Length(offset) > EscortRange) continue;
        if (Dot(offset, own.Object().Forward()) > EscortLead) return false;
        hasEscort |= Length(other->Velocity()) > StuckSpeed;
    }
    return hasEscort;
}

class PlainCommander : public Tracked {
public:
    PlainCommander() {
        Messages::Subscribe<ScenarioEndedMessage>(this, [this] { _hasMatchEnded = true; });
    }
    ~PlainCommander() override { SetKeys(0, 0); }

    bool HasMatchEnded() const { return _hasMatchEnded; }

    void Act() {
        const Unit* const own = Unit::DevicePlayerUnit();
        const auto* const manifest = Services::Find<UnitManifest>();
        if (!own || !manifest || !Camera::Main() || !ScenarioState::IsDevicePlayerAlive()) return;

        if (Time::Now() >= _nextThought) {
            _nextThought = Time::Now() + ThinkSeconds;
            ChooseEnemy(*own, *manifest);
            const bool waits = ShouldHalt(*own) || IsOutInFront(*own, *manifest);
            Drive(*own, waits ? std::nullopt : Destination(*own, *manifest));
        }
        Watch(*own);
    }

private:
    void ChooseEnemy(const Unit& own, const UnitManifest& manifest) {
        Unit* const enemy = WorstThreat(own, manifest);
        // Changing his mind costs the gunner a fresh load and aim, so it takes a worse threat.
        const bool isWorse = enemy && _enemy && IsSoldier(*_enemy) && !IsSoldier(*enemy);
        const bool isFresh = Time::Now() - _enemySince < PatienceSeconds + CloseInSeconds;
        if (_enemy && !_enemy->IsKnockedOut() && IsInSight(_enemy->AimHigh()) && !isWorse &&
            isFresh)
            return;

        _enemy = enemy;
        _enemySince = Time::Now();
        _isPicked = false;
    }

    bool ShouldHalt(const Unit& own) const {
        if (!_enemy || !_isPicked || Time::Now() - _enemySince > PatienceSeconds) return false;
        const float distance = Distance(own.Object().Position(), _enemy->Object().Position());
        // The gunner aims at the middle, so it is no use halting for a turret above a crest.
        return distance < (IsSoldier(*_enemy) ? SoldierHaltRange : CannonHaltRange) &&
               IsInSight(_enemy->AimCenter());
    }

    std::optional<Vec3> Destination(const Unit& own, const UnitManifest& manifest) {
        const auto& flags = VictoryFlag::Instances();
        const VictoryFlag* const flag = flags.empty() ? nullptr : flags.front();
        const int enemies = manifest.GetNumUnits(own.EnemyForceIndex());
        if (std::exchange(_enemyCount, enemies) != enemies) _lullSince = Time::Now();
        const bool isLull = Time::Now() - _lullSince > LullSeconds;
        if (flag && !(isLull && flag->Holder() == own.ForceIndex()))
            return flag->Object().Position();

        const Unit* const nearest =
            manifest.GetClosest(own.EnemyForceIndex(), own.Object().Position());
        return nearest ? std::optional(nearest->Object().Position()) : std::nullopt;
    }

    void Watch(const Unit& own) {
        if (!_enemy) {
            TurnViewOnto(Camera::Main()->Object().Position() + own.Object().Forward());
            return;
        }
        // The reticle lags the view by a frame, so he clicks on the second sight of the target.
        const bool wasOnTarget = std::exchange(_isOnTarget, !_isPicked && IsUnderReticle(*_enemy));
        TurnViewOnto(_enemy->AimHigh().Position());
        if (!wasOnTarget || !_isOnTarget) return;
        InputFeed::TapKey(Key::MouseLeft);
        _isPicked = true;
    }

    void Drive(const Unit& own, std::optional<Vec3> destination) {
        const Vec3 position = own.Object().Position();
        if (!destination || Length(Flat(*destination - position)) < ArrivalDistance) {
            _movingSince = Time::Now();
            return SetKeys(0, 0);
        }

        const Vec3 corner = SteeringPoint(position, *destination);
        const float turn = DeltaAngle(Heading(own.Object().Forward()), Heading(corner - position));
        const int steering = std::abs(turn) < SteerTolerance ? 0 : static_cast<int>(Sign(turn));

        if (Length(own.Velocity()) > StuckSpeed) _movingSince = Time::Now();
        if (Time::Now() - _movingSince > StuckSeconds) {
            _movingSince = _reverseUntil = Time::Now() + ReverseSeconds;
        }
        if (Time::Now() < _reverseUntil) return SetKeys(-1, 0);
        SetKeys(std::abs(turn) < PivotAngle ? 1 : 0, steering);
    }

    static void SetKeys(int throttle, int steering) {
        InputFeed::SetKey(Key::W, throttle > 0);
        InputFeed::SetKey(Key::S, throttle < 0);
        InputFeed::SetKey(Key::D, steering > 0);
        InputFeed::SetKey(Key::A, steering < 0);
    }

    bool _hasMatchEnded = false;
    float _nextThought = 0.0f;

    Ref<Unit> _enemy;
    float _enemySince = 0.0f;
    bool _isOnTarget = false;
    bool _isPicked = false;

    int _enemyCount = 0;
    float _lullSince = Time::Now();

    float _movingSince = Time::Now();
    float _reverseUntil = 0.0f;
};

} // namespace

void Autoplay(Stage& stage, float seconds) {
    PlainCommander commander;
    stage.PlayUntil(
        [&] {
            if (!commander.HasMatchEnded()) commander.Act();
            return commander.HasMatchEnded();
        },
        seconds);
    const auto* const match = Services::Find<ScenarioState>();
    if (match && commander.HasMatchEnded()) LogResult(*match);
}

} // namespace playtest
