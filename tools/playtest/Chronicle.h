#pragma once

#include "engine/core/Math.h"
#include "engine/scene/Ref.h"

#include <optional>
#include <string>
#include <vector>

namespace Zelkova {
class Airplane;
class Embarkable;
class Gun;
class Gunner;
class Projectile;
class Unit;
class VictoryFlag;
} // namespace Zelkova

namespace playtest {

/// Writes into the log what a player would see happen, so that a script can expect it: what the
/// gun is put on and fires at, where its shell strikes, a flag changing hands, men set ashore, an
/// enemy that comes on under fire, the player's platoon found and his own tank hit, and planes and
/// the first burst of another's shell that come into his view. It is tracked so that every shell
/// can tell it when it is launched.
class Chronicle : public engine::Tracked {
public:
    Chronicle();

    /// Every frame, for what comes and goes quickly.
    void Witness();
    /// Every so often, for what takes a look at every unit.
    void Survey();
    /// When an enemy first took the player's tank or another of his platoon for a target, and
    /// when the player's tank was first hit, in game seconds.
    std::optional<float> FoundTime() const { return _foundTime; }
    std::optional<float> HitTime() const { return _hitTime; }

private:
    struct Landing {
        engine::Ref<Zelkova::Embarkable> boat;
        std::size_t carried = 0;
        std::vector<engine::Ref<Zelkova::Unit>> men;
        bool isClear = false;
    };

    void Meet(Zelkova::Unit& player);
    void WatchGun();
    /// Takes up the shells launched since the last frame that are still in flight.
    void Sort(const std::vector<engine::Ref<Zelkova::Projectile>>& launched);
    void WatchShells();
    void WatchSky();
    void WatchBursts();
    void WatchFlags();
    void WatchBoats();
    void WatchEnemies();
    bool IsOfPlatoon(const Zelkova::Unit& unit) const;

    engine::Ref<Zelkova::Unit> _player;
    engine::Ref<Zelkova::Gunner> _gunner;
    engine::Ref<Zelkova::Gun> _gun;
    std::string _engaged;
    bool _wasLoaded = false;
    /// Since the last frame, by every gun.
    std::vector<engine::Ref<Zelkova::Projectile>> _launched;
    /// The player's shells in flight, with what they were fired at.
    std::vector<std::pair<engine::Ref<Zelkova::Projectile>, std::string>> _shells;
    std::vector<int> _flagHolders;
    std::vector<Landing> _landings;
    std::vector<engine::Ref<Zelkova::Unit>> _rushersSeen;
    /// Until they leave, so that each sortie is told once.
    std::vector<engine::Ref<Zelkova::Airplane>> _planesSeen;
    /// Bursting shells of others in flight, until one has burst in view.
    std::vector<engine::Ref<Zelkova::Projectile>> _othersShells;
    bool _hasSeenBurst = false;
    std::optional<float> _foundTime;
    std::optional<float> _hitTime;
};

} // namespace playtest
