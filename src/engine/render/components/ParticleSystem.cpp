/*
 * Gives each particle its random start once and afterwards works out its look from its age alone,
 * so nothing moves particles between pictures. While a system runs, OnLateFrame adds up the time
 * for which it owes particles. Births turns that debt into particles when a picture is coming, at
 * the place the object has by then, and CollectQuads makes quads of those still alive. A stopped
 * system stays listed until its debt is settled.
 */
#include "engine/render/components/ParticleSystem.h"

#include "engine/render/Graphics.h"
#include "engine/scene/World.h"
#include "engine/scene/reflection/TypeBuilder.h"

namespace engine {
namespace {

constexpr int MostParticles = 5000;
/// Stands in for no drag, so that one formula serves.
constexpr float LeastDrag = 0.01f;
/// An object that moves further than this in a frame was put somewhere else, and leaves no wake.
constexpr float LongestWake = 20.0f;

/// A direction within `spread` degrees of `axis`, all equally likely.
Vec3 Scatter(Vec3 axis, float spread, RandomSource& random) {
    // Equal steps along the axis of a sphere cut bands of equal area, so an even choice of the
    // cosine is even over the directions; an even choice of the angle would crowd them around the
    // axis. A spread of 60 picks from 0.5 to 1, and 180 covers the whole sphere.
    const float along = random.Range(std::cos(spread * DegToRad), 1.0f);
    const float across = std::sqrt(std::max(1.0f - along * along, 0.0f));
    const float angle = random.Range(0.0f, 2.0f * Pi);
    return LookRotation(axis) * Vec3(std::cos(angle) * across, std::sin(angle) * across, along);
}

} // namespace

/// The running systems and those that owe particles: before each picture they bear them.
class ParticleSystem::Births : public System {
public:
    Births() { Graphics::Get().PictureComing.Add(this, &Births::BearAll); }

    void Add(ParticleSystem& system) {
        if (!std::exchange(system._isListed, true)) _systems.push_back(&system);
    }
    void Remove(ParticleSystem& system) {
        if (!std::exchange(system._isListed, false)) return;
        // The entry is blanked rather than erased, so the others keep their places even while
        // BearAll walks the list. BearAll skips blanks and sweeps them out at the end.
        std::ranges::replace(_systems, &system, static_cast<ParticleSystem*>(nullptr));
    }

private:
    void BearAll() {
        for (ParticleSystem*& system : _systems) {
            if (!system) continue;
            system->BearOwed();
            if (system->_isRunning) {
                // Moved on only after the births, as BearOwed needs the position at the previous
                // picture to know the way travelled since.
                system->_lastPosition = system->Object().Position();
            } else {
                std::exchange(system, nullptr)->_isListed = false;
            }
        }
        std::erase(_systems, nullptr);
    }

    std::vector<ParticleSystem*> _systems;
};

void ParticleSystem::Describe(TypeBuilder<ParticleSystem>& type) {
    type.Extends<Effect>()
        .Setting("autoPlay", &ParticleSystem::_playsOnActivation)
        .Setting("emitting", &ParticleSystem::_isEmissionEnabled)
        .Setting("loops", &ParticleSystem::_loops)
        .Setting("prewarms", &ParticleSystem::_prewarms)
        .Setting("delay", &ParticleSystem::_delay)
        .Setting("duration", &ParticleSystem::_duration)
        .Setting("burst", &ParticleSystem::_burst)
        .Setting("rate", &ParticleSystem::_rate)
        .Setting("ratePerMetre", &ParticleSystem::_ratePerMetre)
        .Setting("maxParticles", &ParticleSystem::_maxParticles)
        .Setting("radius", &ParticleSystem::_radius)
        .Setting("box", &ParticleSystem::_box)
        .Setting("direction", &ParticleSystem::_direction)
        .Setting("spread", &ParticleSystem::_spread)
        .Setting("lifetime", &ParticleSystem::_lifetime)
        .Setting("speed", &ParticleSystem::_speed)
        .Setting("gravity", &ParticleSystem::_gravity)
        .Setting("drag", &ParticleSystem::_drag)
        .Setting("windShare", &ParticleSystem::_windShare)
        .Setting("followsObject", &ParticleSystem::_followsObject)
        .Setting("facing", &ParticleSystem::_facing)
        .Setting("size", &ParticleSystem::_size)
        .Setting("growth", &ParticleSystem::_growth)
        .Setting("spin", &ParticleSystem::_spin)
        .Setting("stretch", &ParticleSystem::_stretch)
        .Setting("color", &ParticleSystem::_startColor)
        .Setting("shadeVariation", &ParticleSystem::_shadeVariation)
        .Setting("colors", &ParticleSystem::_colors)
        .Setting("fadeIn", &ParticleSystem::_fadeIn)
        .Setting("fadeOut", &ParticleSystem::_fadeOut)
        .Method("Play", &ParticleSystem::Play)
        .Method("Stop", &ParticleSystem::Stop);
}

void ParticleSystem::Play() {
    for (ParticleSystem* const system : FindAllBelow<ParticleSystem>()) {
        if (!system->_isRunning) system->Start();
    }
}

void ParticleSystem::Stop() {
    for (ParticleSystem* const system : FindAllBelow<ParticleSystem>()) {
        // Living particles play out their lives, and what is already owed is still born before the
        // next picture.
        system->_isRunning = false;
    }
}

void ParticleSystem::Clear() {
    for (ParticleSystem* const system : FindAllBelow<ParticleSystem>()) {
        system->_particles.clear();
        // Dropping the debt as well keeps particles from before the call from appearing at the
        // next picture. A running system goes on emitting.
        system->_owedSeconds = 0.0f;
        system->_owedFrames = 0;
        system->_owedBurst.reset();
    }
}

int ParticleSystem::ParticleCount() const {
    const double now = Time::Precise();
    return static_cast<int>(std::ranges::count_if(_particles, [&](const Particle& particle) {
        // The dead stay in the list until BearOwed next makes room, so the size of the list would
        // count too many.
        return now - particle.birth < particle.lifetime;
    }));
}

void ParticleSystem::CollectQuads(Vec3 wind, std::vector<EffectQuad>& quads) const {
    // Drag pulls the velocity toward that of the air: v' = -k (v - wind) - g. So v approaches the
    // terminal velocity u = wind - g / k as e^-kt, and x = x0 + u t + (v0 - u) (1 - e^-kt) / k.
    const float drag = std::max(_drag, LeastDrag);
    const Vec3 terminal = wind * _windShare - Axis::Up * (_gravity / drag);
    // Must match Emit: followers store their origin relative to the object and move along with it,
    // the others store a place in the world.
    const Vec3 anchor = _followsObject ? Object().Position() : Vec3();
    const double now = Time::Precise();

    EffectQuad quad = BlankQuad();
    if (_facing == Facing::Ground) quad.kind = EffectQuad::Kind::Level;
    if (_facing == Facing::Motion) quad.kind = EffectQuad::Kind::Streak;
    for (const Particle& particle : _particles) {
        const auto age = static_cast<float>(now - particle.birth);
        if (age >= particle.lifetime) continue;
        const float life = age / particle.lifetime;
        // With little drag the two large terms of the position nearly cancel, so this factor must
        // be exact, which expm1 gives for small values. For drag 0.01, gravity 10, no wind and a
        // start at rest, terminal is -1000; after 1 second the height is -1000 + 1000 * 0.00995017
        // / 0.01 = -4.98, close to the -5 of free fall.
        const float braked = -std::expm1(-drag * age);
        const Vec3 surplus = particle.velocity - terminal;

        quad.position = anchor + particle.origin + terminal * age + surplus * (braked / drag);
        // The bracket is the velocity at this age, so the tail lies as far behind as the particle
        // would travel in _stretch seconds at its present speed.
        quad.tail = quad.position - (particle.velocity - surplus * braked) * _stretch;
        // A puff swells fastest when it is young.
        quad.size = quad.tailSize = particle.size * Lerp(_growth, 1.0f, Square(1.0f - life));
        quad.color = quad.tailColor = particle.color * ColorAt(life);
        quad.rotation = particle.rotation + particle.spin * age;
        quads.push_back(quad);
    }
}

Color ParticleSystem::ColorAt(float life) const {
    Color color;
    if (!_colors.empty()) {
        // With three colours a life of 0.75 gives place 1.5, halfway between the second and the
        // third. A single colour gives place 0 throughout, and the limit on the next index keeps
        // the last colour in bounds.
        const float place = life * static_cast<float>(_colors.size() - 1);
        const auto index = static_cast<std::size_t>(place);
        color = Lerp(_colors[index], _colors[std::min(index + 1, _colors.size() - 1)],
                     glm::fract(place));
    }
    // A fade of 0 never gets to the division, as life is at least 0 and below 1. With a fadeIn of
    // 0.2, a life of 0.05 shows a quarter of the alpha.
    if (life < _fadeIn) color.a *= life / _fadeIn;
    if (1.0f - life < _fadeOut) color.a *= (1.0f - life) / _fadeOut;
    return color;
}

void ParticleSystem::OnSettingsRead(const Json& settings) {
    // A lifetime is a pair whose ends may come in either order, so the smaller one is tested.
    // CollectQuads divides by the lifetime, and OnLateFrame wraps by the duration.
    if (_duration <= 0.0f || std::min(_lifetime.x, _lifetime.y) <= 0.0f) {
        settings.Fail("duration and lifetime must be above 0");
    }
    if (_maxParticles < 1 || _maxParticles > MostParticles) {
        settings.Fail("maxParticles must be between 1 and 5000");
    }
}

void ParticleSystem::OnCreated() {
    _random = RandomSource(Graphics::Get().NextSeed());
}

void ParticleSystem::OnActivated() {
    Effect::OnActivated();
    if (_playsOnActivation) Start();
}

void ParticleSystem::OnDeactivated() {
    Effect::OnDeactivated();
    _isRunning = false;
    Clear();
    World::Get<Births>().Remove(*this);
}

void ParticleSystem::Start() {
    _isRunning = true;
    // Left empty so that the first late frame sets the clock and the starting position, by when
    // the object may have been moved to its place.
    _elapsed.reset();
    _owed = 0.0f;
    World::Get<Births>().Add(*this);
}

void ParticleSystem::OnLateFrame() {
    if (!_isRunning) return;
    if (!_elapsed) {
        _elapsed = -_delay;
        _lastPosition = Object().Position();
        if (_prewarms && _isEmissionEnabled) {
            const int count =
                std::min(RoundToInt(_rate * std::max(_lifetime.x, _lifetime.y)), _maxParticles);
            for (int i = 0; i < count; ++i) {
                // Ages are spaced as if it had been emitting all along: a rate of 10 and a longest
                // life of 2 give 20 particles aged 0 to 1.9 seconds. A rate of 0 gives a count of
                // 0, so the division is not reached.
                Emit(static_cast<float>(i) / _rate, _lastPosition);
            }
        }
    }
    const float from = *_elapsed;
    _elapsed = from + Time::Delta();
    if (_isEmissionEnabled && *_elapsed > 0.0f) Owe(from, *_elapsed);

    if (*_elapsed < _duration) return;
    // A system that does not loop ends here, but it is still listed, so Births bears the last of
    // its debt.
    _isRunning = _loops;
    _elapsed = Repeat(*_elapsed, _duration);
}

void ParticleSystem::Owe(float from, float to) {
    // Only time within the run counts: with a duration of 1 and no loop, a frame from 0.99 to 1.02
    // owes 0.01 seconds. A looping system owes the whole frame, since the next round begins at
    // once.
    _owedSeconds += (_loops ? to : std::min(to, _duration)) - std::max(from, 0.0f);
    ++_owedFrames;
    // A round that ends exactly on the duration wraps to 0 and gets its burst from the next
    // frame's first test, so the second test is strict to avoid a double one. Of several bursts
    // before one picture, the latest is kept.
    if (from <= 0.0f || (_loops && to > _duration)) _owedBurst = Time::Precise();
}

void ParticleSystem::BearOwed() {
    if (_owedFrames == 0) return;
    // Of a long wait without pictures, only the particles that would still live are born, along
    // the stretch of the way that they would have been born on.
    const float longestLife = std::max(_lifetime.x, _lifetime.y);
    const float owed = std::exchange(_owedSeconds, 0.0f);
    const int frames = std::exchange(_owedFrames, 0);
    const float seconds = frames > 1 ? std::min(owed, longestLife) : owed;
    const std::optional<double> burstTime = std::exchange(_owedBurst, std::nullopt);

    const Vec3 position = Object().Position();
    const float moved = Distance(position, _lastPosition);
    // The limit grows with the frames waited: 25 metres in one frame is a jump, but over two
    // frames it is travel. After a jump the wake has no length, so _ratePerMetre adds nothing.
    Vec3 wakeStart = moved < LongestWake * static_cast<float>(frames) ? _lastPosition : position;
    // If 10 seconds are owed and the longest life is 2, the wake shrinks to the last fifth of the
    // way.
    if (seconds < owed) wakeStart = Lerp(position, wakeStart, seconds / owed);
    _owed += _rate * seconds + _ratePerMetre * Distance(wakeStart, position);

    const int steady = std::min(FloorToInt(_owed), _maxParticles);
    const int burst = burstTime ? std::min(_burst, _maxParticles) : 0;
    // The fraction carries over, so that low rates still emit: 10 a second over frames of 0.016
    // seconds adds 0.16 each time and bears the first particle on the seventh. Whole particles
    // above the maximum are dropped, not saved up.
    _owed = glm::fract(_owed);
    if (steady + burst <= 0) return;

    const double now = Time::Precise();
    // The dead go first because Emit refuses new particles once the list is full.
    std::erase_if(_particles, [&](const Particle& particle) {
        return now - particle.birth >= particle.lifetime;
    });
    const float burstAge = burstTime ? static_cast<float>(now - *burstTime) : 0.0f;
    for (int i = 0; i < burst; ++i) {
        Emit(burstAge, position);
    }
    // Spread over the frame, so that a fast emitter leaves a line rather than clumps.
    for (int i = 0; i < steady; ++i) {
        // Runs from the newest to the oldest: four particles over 0.02 seconds get ages of 0, 5,
        // 10 and 15 milliseconds, each placed as far back along the wake.
        const float back = static_cast<float>(i) / static_cast<float>(steady);
        Emit(back * seconds, Lerp(position, wakeStart, back));
    }
}

void ParticleSystem::Emit(float age, Vec3 place) {
    if (std::ssize(_particles) >= _maxParticles) return;
    const float scale = Object().Scale().x;
    const Vec3 inBox{Pick({-0.5f, 0.5f}), Pick({-0.5f, 0.5f}), Pick({-0.5f, 0.5f})};
    const Vec3 offset =
        Object().DirectionToWorld(inBox * _box + _random.InsideUnitSphere() * _radius);
    const Vec3 heading = Scatter(Object().DirectionToWorld(_direction), _spread, _random);
    const float shade = 1.0f - _random.Value() * _shadeVariation;
    // Setting the birth back by the age makes CollectQuads show the particle already that far
    // along its path. A follower ignores the place given, as its origin is only the offset from
    // the object.
    _particles.push_back({.birth = Time::Precise() - age,
                          .lifetime = Pick(_lifetime),
                          .origin = (_followsObject ? Vec3() : place) + offset * scale,
                          .velocity = heading * Pick(_speed) * scale,
                          .size = Pick(_size) * scale,
                          .rotation = _spin == 0.0f ? 0.0f : Pick({0.0f, 360.0f}),
                          .spin = Pick({-_spin, _spin}),
                          .color = _startColor * Color{shade, shade, shade}});
}

} // namespace engine
