#pragma once

#include "engine/core/Random.h"
#include "engine/render/components/Drawable.h"

#include <array>

namespace engine {

/// Smoke, fire, dust, sparks, spray or snow. A particle is only the record of its birth: where it
/// is now follows from its age, so nothing is spent on moving particles that nobody draws. They
/// are born just before a picture, those of all the frames since the last one at once, so nothing
/// is spent on them either until a picture comes.
///
/// The object's scale multiplies all lengths. Deactivation removes the particles.
class ParticleSystem : public Effect {
public:
    enum class Facing { Camera, Ground, Motion };
    friend constexpr auto EnumNames(Facing) { return std::array{"Camera", "Ground", "Motion"}; }

    static void Describe(TypeBuilder<ParticleSystem>& type);

    /// These three also act on the systems on objects below. `Play` starts from the beginning
    /// unless the system is still emitting; `Stop` lets the living particles run out.
    void Play();
    void Stop();
    void Clear();
    /// It is emitting, or some particle still lives.
    bool IsPlaying() const { return _isRunning || ParticleCount() > 0; }
    int ParticleCount() const;

    /// While this is off the system plays on, but bears no particles.
    bool IsEmissionEnabled() const { return _isEmissionEnabled; }
    void SetEmissionEnabled(bool isEnabled) { _isEmissionEnabled = isEnabled; }
    /// Tints the particles born from now on.
    Color StartColor() const { return _startColor; }
    void SetStartColor(Color color) { _startColor = color; }

    void CollectQuads(Vec3 wind, std::vector<EffectQuad>& quads) const override;

private:
    class Births;

    struct Particle {
        double birth;
        float lifetime;
        Vec3 origin;
        Vec3 velocity;
        float size;
        float rotation;
        float spin;
        Color color;
    };

    void OnSettingsRead(const Json& settings) override;
    void OnCreated() override;
    void OnActivated() override;
    void OnDeactivated() override;
    void OnLateFrame() override;

    void Start();
    /// Notes what is due between two moments of the run, in seconds from its start.
    void Owe(float from, float to);
    /// Bears what is owed, along the way from where the last picture saw the system.
    void BearOwed();
    void Emit(float age, Vec3 place);
    float Pick(Vec2 range) { return _random.Range(range.x, range.y); }
    Color ColorAt(float life) const;

    // Emission. A pair of numbers is a range to pick from.
    bool _playsOnActivation = true;
    bool _isEmissionEnabled = true;
    bool _loops = true;
    bool _prewarms = false;
    float _delay = 0.0f;
    float _duration = 1.0f;
    int _burst = 0;
    float _rate = 0.0f;
    float _ratePerMetre = 0.0f;
    int _maxParticles = 200;
    float _radius = 0.0f;
    Vec3 _box{};
    Vec3 _direction = Axis::Up;
    float _spread = 15.0f;

    // Motion
    Vec2 _lifetime{2.0f};
    Vec2 _speed{1.0f};
    float _gravity = 0.0f;
    float _drag = 0.0f;
    float _windShare = 1.0f;
    bool _followsObject = false;

    // Look
    Facing _facing = Facing::Camera;
    Vec2 _size{1.0f};
    float _growth = 1.0f;
    float _spin = 0.0f;
    float _stretch = 0.05f;
    Color _startColor;
    float _shadeVariation = 0.0f;
    std::vector<Color> _colors;
    float _fadeIn = 0.05f;
    float _fadeOut = 0.6f;

    bool _isRunning = false;
    /// None until the first late frame of a run, when the object has been put in its place.
    std::optional<float> _elapsed;
    float _owed = 0.0f;
    /// Seconds of the run, and frames, whose particles are yet to be born.
    float _owedSeconds = 0.0f;
    int _owedFrames = 0;
    /// When the last burst that is yet to be born was due.
    std::optional<double> _owedBurst;
    /// In the list of `Births`.
    bool _isListed = false;
    /// Where the system was at the last picture.
    Vec3 _lastPosition{};
    RandomSource _random;
    std::vector<Particle> _particles;
};

} // namespace engine
