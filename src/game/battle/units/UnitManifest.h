#pragma once

#include "engine/scene/Component.h"

#include <limits>
#include <optional>

namespace Zelkova {

class Airplane;
class Raycaster;
class Unit;

/// The scene's registry of the units that still fight and of the aircraft on a strafing run. Of two
/// units equally near, a search finds the one registered first.
class UnitManifest : public engine::Component {
public:
    /// What a search found: no unit and the largest float when nothing qualified.
    struct Found {
        Unit* unit = nullptr;
        float distance = std::numeric_limits<float>::max();
    };

    void Register(Unit& unit);
    void Unregister(const Unit& unit);
    void Register(Airplane& airplane);
    void Unregister(const Airplane& airplane);

    std::vector<Airplane*> Airplanes() const;
    /// In the order of their registration.
    std::vector<Unit*> GetUnits(int forceIndex) const;
    int GetNumUnits(int forceIndex) const;

    // Measured to the units' roots, seen or not

    Unit* GetClosest(int forceIndex, engine::Vec3 from) const;
    /// At most `maxArc` degrees off `dir`.
    Unit* GetClosestInArc(int forceIndex, engine::Vec3 from, engine::Vec3 dir, float maxArc) const;

    // Measured to their high aim points. A vehicle competes at its distance times
    // `vehicleDistanceFactor`, but the distance found is the true one. For a caller to whom a unit
    // beyond `range` is as good as none, a search finds the same within `range` and may find none
    // where it would have found one beyond.

    Found GetClosestVehicle(int forceIndex, engine::Vec3 from) const;
    Found GetClosestInLineOfSight(int forceIndex, engine::Vec3 from, bool vehiclesOnly = false,
                                  float vehicleDistanceFactor = 1.0f,
                                  float range = std::numeric_limits<float>::infinity()) const;
    Found
    GetClosestUnfortifiedInLineOfSight(int forceIndex, engine::Vec3 from,
                                       float vehicleDistanceFactor,
                                       float range = std::numeric_limits<float>::infinity()) const;
    bool AreVehiclesInLineOfSight(int forceIndex, engine::Vec3 from, float maxDistance) const {
        return VehicleInLineOfSight(forceIndex, from, maxDistance) != nullptr;
    }
    /// One of the force's vehicles within `maxDistance` whose sight reaches `from`, or none.
    /// `likely` is asked first: the one that saw a place nearby a moment ago spares the rays to
    /// the others.
    Unit* VehicleInLineOfSight(int forceIndex, engine::Vec3 from, float maxDistance,
                               const Unit* likely = nullptr) const;

    // Measured to their centre aim points. A unit whose root lies beyond `rootRange` may be found
    // as none, as above.

    Unit*
    GetClosestInArcWithLineOfFire(int forceIndex, engine::Vec3 from, engine::Vec3 dir, float maxArc,
                                  bool excludeTanks,
                                  float rootRange = std::numeric_limits<float>::infinity()) const;

private:
    enum class Point { Root, AimCenter, AimHigh };
    struct Search {
        int forceIndex;
        engine::Vec3 from;
        Point point;
        bool needsSight = false;
        float vehicleDistanceFactor = 1.0f;
        float range = std::numeric_limits<float>::infinity();
        /// What `range` is measured to, when not to `point`.
        std::optional<Point> rangePoint;
    };
    struct Candidate {
        Unit* unit;
        engine::Vec3 position;
        float distance;
        float rank;
        /// Its distance as `range` measures it.
        float reach;
        /// The least reach of this candidate and those ranked after it.
        float nearestFromHere;
    };

    void OnCreated() override;
    void OnFirstFrame() override;

    static const engine::SceneObject& Mark(const Unit& unit, Point point);
    template <class Filter>
    Found FindClosest(const Search& search, Filter isCandidate) const;
    bool IsInSight(engine::Vec3 from, engine::Vec3 to) const;

    std::vector<engine::Ref<Unit>> _units;
    std::vector<engine::Ref<Airplane>> _planes;
    engine::Ref<Raycaster> _raycaster;
    /// A search's scratch list, kept to spare an allocation a search.
    mutable std::vector<Candidate> _ranked;
};

} // namespace Zelkova
