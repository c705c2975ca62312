/*
 * Creates and removes scene objects, by timers and on request. The timed behaviours wait in a
 * routine or compare the clock each frame, then destroy, hide or copy. Scatterer is driven by two
 * named methods instead: Scatter walks a grid, picks a kind for each point and hands it to Place,
 * which records the copy in _spawned so that Reset can find it. Scatter doesn't call Reset, so
 * running it twice adds a second set to the first.
 */
#include "game/shell/behaviours/Population.h"

#include "engine/core/Random.h"
#include "engine/physics/Collider.h"
#include "engine/scene/reflection/TypeBuilder.h"
#include "engine/terrain/Terrain.h"
#include "game/shell/terrain/TerrainUtils.h"

namespace Zelkova {

using namespace engine;

void Cleanup::Describe(TypeBuilder<Cleanup>& type) {
    type.Setting("TimeBeforeCleanup", &Cleanup::_timeBeforeCleanup);
}

Routine Cleanup::DestroyLater() {
    co_await Seconds(_timeBeforeCleanup);
    Destroy(Object());
}

void DeactivateWithDelay::Describe(TypeBuilder<DeactivateWithDelay>& type) {
    type.Setting("_delaySeconds", &DeactivateWithDelay::_delaySeconds);
}

Routine DeactivateWithDelay::DeactivateLater() {
    co_await Seconds(_delaySeconds);
    Object().SetActive(false);
}

void PlayEffect::Describe(TypeBuilder<PlayEffect>& type) {
    type.Setting("Effect", &PlayEffect::_effect)
        .Setting("Node", &PlayEffect::_node)
        .Setting("OverrideTime", &PlayEffect::_overrideTime);
}

void PlayEffect::OnFrame() {
    constexpr float UsualInterval = 1.5f;
    const float interval = _overrideTime > 0.0f ? _overrideTime : UsualInterval;
    // The clock starts at creation, so the first copy comes one interval later. As _lastTime is
    // then set to the present time, a late frame delays the copies after it instead of causing a
    // burst.
    if (!_effect || Time::Now() < _lastTime + interval) return;
    const SceneObject& place = _node ? *_node : Object();
    Instantiate(*_effect, place.Position(), place.Rotation());
    _lastTime = Time::Now();
}

void RoundRobinActivator::Describe(TypeBuilder<RoundRobinActivator>& type) {
    type.Setting("_template", &RoundRobinActivator::_template)
        .Setting("_numPerRow", &RoundRobinActivator::_numPerRow)
        .Setting("_delayPerInstanceSeconds", &RoundRobinActivator::_delayPerInstanceSeconds);
}

Routine RoundRobinActivator::LayOut() {
    constexpr float Gap = 6.0f;
    if (!_template || _numPerRow < 1) co_return;
    for (int count = 0;; ++count) {
        co_await Seconds(_delayPerInstanceSeconds);
        // Columns fill along x and rows along z: with 5 per row, count 7 is column 2 of row 1, an
        // offset of (12, 0, 6) in the object's own directions.
        const Vec3 offset = Vec3(count % _numPerRow, 0, count / _numPerRow) * Gap;
        Instantiate(*_template, Object().Position() + Object().DirectionToWorld(offset), NoRotation,
                    &Object());
    }
}

void Scatterable::Describe(TypeBuilder<Scatterable>& type) {
    type.Setting("template", &Scatterable::original)
        .Setting("frequency", &Scatterable::frequency)
        .Setting("minHeightOffset", &Scatterable::minHeightOffset)
        .Setting("maxHeightOffset", &Scatterable::maxHeightOffset)
        .Setting("minEulerAngles", &Scatterable::minEulerAngles)
        .Setting("maxEulerAngles", &Scatterable::maxEulerAngles)
        .Setting("orientOnTerrain", &Scatterable::orientOnTerrain);
}

void Scatterer::Describe(TypeBuilder<Scatterer>& type) {
    type.Setting("_spacing", &Scatterer::_spacing)
        .Setting("_spacingVariance", &Scatterer::_spacingVariance)
        .Setting("_scatterables", &Scatterer::_scatterables)
        .Method("Scatter", &Scatterer::Scatter)
        .Method("Reset", &Scatterer::Reset);
}

void Scatterer::Scatter() {
    const auto* const box = Find<BoxCollider>();
    // Place relies on the active terrain, and with a spacing of zero or less the loops below would
    // not end.
    if (!box || !Terrain::Active() || _spacing <= 0.0f) return;
    const Bounds area = box->WorldBounds();
    for (float x = area.min.x; x <= area.max.x; x += _spacing) {
        for (float z = area.min.z; z <= area.max.z; z += _spacing) {
            // Each kind tried draws its own random number and the first to succeed takes the
            // point, so order matters: two kinds at 0.5 get about a half and a quarter, and a
            // quarter stays bare. A kind without an original still uses up its point.
            const auto kind = std::ranges::find_if(_scatterables, [](const Scatterable& each) {
                return Random().Value() <= each.frequency;
            });
            if (kind != _scatterables.end() && kind->original) Place(*kind, x, z);
        }
    }
}

void Scatterer::Reset() {
    // The list is emptied before anything is destroyed, so a second Reset finds nothing left.
    // Copies that have already gone are skipped.
    for (SceneObject* object : std::exchange(_spawned, {})) {
        if (object) DestroyNow(*object);
    }
}

void Scatterer::Place(const Scatterable& kind, float x, float z) {
    RandomSource& random = Random();
    Vec3 position;
    position.x = random.Range(x - _spacingVariance, x + _spacingVariance);
    position.z = random.Range(z - _spacingVariance, z + _spacingVariance);
    // The ground is sampled at the shifted point, not the grid point, so x and z must be set
    // first.
    position.y = Terrain::Active()->HeightAt(position) +
                 random.Range(kind.minHeightOffset, kind.maxHeightOffset);
    Vec3 angles;
    for (int axis = 0; axis < 3; ++axis) {
        angles[axis] = random.Range(kind.minEulerAngles[axis], kind.maxEulerAngles[axis]);
    }

    SceneObject& copy = Instantiate(*kind.original, position, FromEuler(angles));
    if (kind.orientOnTerrain)
        copy.LookAlong(TerrainUtils::GetTerrainNormal(position.x, position.z));
    copy.SetParent(&Object());
    _spawned.push_back(&copy);
}

} // namespace Zelkova
