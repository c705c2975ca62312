#pragma once

#include "engine/core/Math.h"
#include "engine/scene/Signal.h"
#include "engine/scene/System.h"

#include <string>
#include <vector>

namespace engine {

class Atmosphere;
class Camera;
class Effect;
class Light;
class MeshRenderer;
class OverlaySource;
class Water;

/// What there is to draw and how finely: all that the game and the renderer know of each other. It
/// works the same whether or not anything is ever drawn.
class Graphics : public System {
public:
    static constexpr int QualityLevels = 3;

    /// Those activated, in the order of their activation.
    struct Drawables {
        std::vector<Camera*> cameras;
        std::vector<Light*> lights;
        std::vector<MeshRenderer*> meshes;
        std::vector<Effect*> effects;
        std::vector<Water*> waters;
        std::vector<Atmosphere*> atmospheres;
        /// A source adds itself here, and takes itself out before it goes.
        std::vector<OverlaySource*> overlays;
    };

    static Graphics& Get();

    /// 0 has no shadows or grass, 1 is the default, 2 has finer shadows that reach further.
    int QualityLevel() const { return _qualityLevel; }
    void SetQualityLevel(int level) { _qualityLevel = std::clamp(level, 0, QualityLevels - 1); }

    /// Multiplies the distances up to which things are drawn in full, and at all.
    float LodBias() const { return _lodBias; }
    void SetLodBias(float bias) { _lodBias = bias; }

    /// The most frames a second; 0 or less for no limit.
    int TargetFrameRate() const { return _targetFrameRate; }
    void SetTargetFrameRate(int rate) { _targetFrameRate = rate; }
    bool IsVerticalSyncOn() const { return _isVerticalSyncOn; }
    void SetVerticalSync(bool isOn) { _isVerticalSyncOn = isOn; }

    /// Empty while there is no renderer.
    const std::string& DeviceName() const { return _deviceName; }
    void SetDeviceName(std::string name) { _deviceName = std::move(name); }

    Drawables& Active() { return _active; }
    /// Another each time, for effects that must not touch the game's random numbers.
    std::uint64_t NextSeed() { return ++_lastSeed; }

    /// Raised before each picture, for work that only pictures need: a handler may change what is
    /// drawn, and nothing that the game reads. Most frames are never drawn.
    Signal<> PictureComing;

private:
    int _qualityLevel = 1;
    float _lodBias = 1.0f;
    int _targetFrameRate = -1;
    bool _isVerticalSyncOn = true;
    std::string _deviceName;
    Drawables _active;
    std::uint64_t _lastSeed = 0;
};

} // namespace engine
