/*
 * Runs particle effects: playing starts a run, Simulate moves, ages and emits particles, and
 * stopping ends emission while those already out live on unless cleared. playing_ stays set until
 * emission has ended and the last particle is gone. The random values come from one state, rng_,
 * seeded anew for each run, so the order of the draws is part of how an effect looks. Enabled
 * systems register in the RenderWorld, which steps the active ones.
 */
#include "engine/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "RenderWorld.h"
#include "engine/GameObject.h"

namespace Engine {
namespace {
constexpr float kGravity = 9.81f;

// Calls fn on this object's system and on those of every descendant, depth first.
template <class Fn>
void ForEachInTree(const Transform& t, Fn&& fn) {
    if (auto* ps = t.GetGameObject().GetComponent<ParticleSystem>()) fn(*ps);
    for (Transform* child : t.Children())
        ForEachInTree(*child, fn);
}

// Stops at the first system that passes, leaving the rest of the tree unvisited.
template <class Fn>
bool AnyInTree(const Transform& t, Fn&& fn) {
    if (auto* ps = t.GetGameObject().GetComponent<ParticleSystem>(); ps && fn(*ps)) return true;
    for (Transform* child : t.Children())
        if (AnyInTree(*child, fn)) return true;
    return false;
}

// SplitMix64: the state moves by a constant step and the output is a scrambled copy of it, so any
// seed will do, zero included.
uint64_t SplitMix(uint64_t& state) {
    uint64_t z = (state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

Color LerpColor(Color a, Color b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
            a.a + (b.a - a.a) * t};
}
}  // namespace

ParticleSystem::~ParticleSystem() = default;

void ParticleSystem::Play(bool withChildren) {
    auto play = [](ParticleSystem& ps) {
        // Only active, enabled systems start; Stop and Clear reach the others as well.
        if (ps.IsActiveAndEnabled()) ps.PlaySelf();
    };
    if (withChildren)
        ForEachInTree(GetTransform(), play);
    else
        play(*this);
}

void ParticleSystem::Stop(bool withChildren, bool clear) {
    if (withChildren)
        ForEachInTree(GetTransform(), [clear](ParticleSystem& ps) { ps.StopSelf(clear); });
    else
        StopSelf(clear);
}

void ParticleSystem::Clear(bool withChildren) {
    auto clear = [](ParticleSystem& ps) {
        ps.particles_.clear();
        // A system that still emits goes on playing with an empty list; one that was only waiting
        // for its last particles is finished.
        if (!ps.emitting_) ps.playing_ = false;
    };
    if (withChildren)
        ForEachInTree(GetTransform(), clear);
    else
        clear(*this);
}

bool ParticleSystem::IsAlive(bool withChildren) const {
    auto alive = [](const ParticleSystem& ps) { return ps.emitting_ || !ps.particles_.empty(); };
    return withChildren ? AnyInTree(GetTransform(), alive) : alive(*this);
}

void ParticleSystem::PlaySelf() {
    ++runCount_;
    // Not the object's index: indices are reused in whatever order earlier scenes left them.
    if (serial_ == 0) serial_ = RenderWorld::Get().NextParticleSerial();
    // A nonzero randomSeed repeats the same draws on every run. Otherwise the serial and the run
    // count are mixed, so that two systems, or two runs of one, start from different states.
    rng_ =
        settings.randomSeed ? settings.randomSeed : (serial_ * 0x9E3779B97F4A7C15ull) ^ runCount_;
    time_ = 0;
    emitAccumulator_ = 0;
    playing_ = true;
    emitting_ = true;
    // The burst waits for the next Simulate, which places it by the transform as it is by then.
    burstPending_ = true;
    // A negative limit counts as zero, because cast to size_t it would be enormous. Reserving now
    // spares the emission from growing the list during the run.
    if (particles_.capacity() < size_t(std::max(0, settings.maxParticles)))
        particles_.reserve(size_t(settings.maxParticles));
}

void ParticleSystem::StopSelf(bool clear) {
    emitting_ = false;
    // Simulate releases a pending burst without looking at emitting_, so a stop before the first
    // step must cancel it here.
    burstPending_ = false;
    if (clear) particles_.clear();
    if (particles_.empty()) playing_ = false;
}

float ParticleSystem::Random01() {
    // The top 24 bits fit a float exactly, so the result lies in [0, 1) and cannot round up to 1.
    return float(SplitMix(rng_) >> 40) / float(1ull << 24);
}

void ParticleSystem::Emit(int count) {
    // Particles beyond the limit are dropped, not kept for later.
    for (int i = 0; i < count && particles_.size() < size_t(std::max(0, settings.maxParticles));
         ++i)
        EmitOne();
}

void ParticleSystem::EmitOne() {
    const ParticleSettings& s = settings;
    Vec3 dir, offset;
    switch (s.shape) {
        case EmitShape::Point:
        case EmitShape::Sphere: {
            // A uniform height with a uniform angle covers the sphere evenly; two uniform angles
            // would crowd the poles.
            float z = Random01() * 2 - 1, a = Random01() * 2 * kPi,
                  r = std::sqrt(std::max(0.0f, 1 - z * z));
            dir = {r * std::cos(a), r * std::sin(a), z};
            // The cube root fills the ball evenly, as volume grows with the cube of the radius: a
            // draw of 0.125 lands at half the radius.
            if (s.shape == EmitShape::Sphere)
                offset = dir * (s.shapeRadius * std::cbrt(Random01()));
            break;
        }
        case EmitShape::Circle: {
            float a = Random01() * 2 * kPi;
            dir = {std::cos(a), std::sin(a), 0};
            // In a disc the area grows with the square, hence the square root: a draw of 0.25
            // lands at half the radius.
            offset = dir * (s.shapeRadius * std::sqrt(Random01()));
            break;
        }
        case EmitShape::Cone: {
            float phi = Random01() * 2 * kPi;
            // coneAngle is measured from local +z to the side of the cone, so the full opening is
            // twice as wide.
            float theta = s.coneAngle * kDeg2Rad * std::sqrt(Random01());
            dir = {std::sin(theta) * std::cos(phi), std::sin(theta) * std::sin(phi),
                   std::cos(theta)};
            float b = Random01() * 2 * kPi, rb = s.shapeRadius * std::sqrt(Random01());
            offset = {rb * std::cos(b), rb * std::sin(b), 0};
            break;
        }
    }
    const Transform& t = GetTransform();
    Quaternion rot = t.Rotation();
    Particle p;
    // The transform is applied once, at birth: particles live in world space and stay behind when
    // the emitter moves.
    p.position = t.Position() + rot * offset;
    p.velocity = rot * dir * Mathf::LerpUnclamped(s.speedMin, s.speedMax, Random01());
    // The floor keeps Simulate from dividing an age by a zero lifetime.
    p.lifetime = std::max(1e-3f, Mathf::LerpUnclamped(s.lifetimeMin, s.lifetimeMax, Random01()));
    p.color = s.startColor;
    p.size = s.startSize;
    particles_.push_back(p);
}

void ParticleSystem::Simulate(float dt) {
    if (dt < 0) dt = 0;
    const ParticleSettings& s = settings;
    // Age and move what is out there; the dead are swapped out (order does not matter).
    for (size_t i = 0; i < particles_.size();) {
        Particle& p = particles_[i];
        p.age += dt;
        if (p.age >= p.lifetime) {
            // The last particle fills the gap and i stays put, so the moved one gets its own step
            // next.
            p = particles_.back();
            particles_.pop_back();
            continue;
        }
        // gravity is a factor on kGravity: 0.5 pulls at 4.905 units per second squared. The
        // changed velocity already moves the position in this step.
        p.velocity.y -= s.gravity * kGravity * dt;
        p.position += p.velocity * dt;
        float k = p.age / p.lifetime;
        p.color = LerpColor(s.startColor, s.endColor, k);
        p.size = Mathf::LerpUnclamped(s.startSize, s.endSize, k);
        ++i;
    }
    // Emission follows the movement loop, so new particles are still at their birth point, with
    // age 0, when this step ends.
    if (burstPending_) {
        burstPending_ = false;
        Emit(s.burstCount);
    }
    if (emitting_) {
        float duration = std::max(1e-3f, s.duration);
        // A system that does not loop emits only for the part of the step within its duration: at
        // time 0.75 of 1, a dt of 0.5 counts as 0.25.
        float emitTime = s.looping ? dt : std::max(0.0f, std::min(dt, duration - time_));
        // The fraction carries over, so low rates still emit: rate 10 and dt 0.125 give 1.25,
        // which emits one particle and keeps 0.25.
        emitAccumulator_ += s.rateOverTime * emitTime;
        int n = int(emitAccumulator_);
        emitAccumulator_ -= float(n);
        Emit(n);
        time_ += dt;
        if (time_ >= duration) {
            if (s.looping) {
                // The overrun is kept, so the cycle does not slip by part of a frame each time
                // round.
                time_ = std::fmod(time_, duration);
                Emit(s.burstCount);
            } else {
                time_ = duration;
                emitting_ = false;
            }
        }
    }
    if (!emitting_ && particles_.empty()) playing_ = false;
}

void ParticleSystem::CollectActive(std::vector<ParticleSystem*>& out) {
    out.clear();
    if (auto* world = RenderWorld::TryGet())
        world->particles.Collect(out, [](ParticleSystem& ps) { return ps.IsActiveAndEnabled(); });
}

void ParticleSystem::OnEnable() {
    RenderWorld::Get().particles.Add(this);
    if (settings.playOnEnable) PlaySelf();
}

void ParticleSystem::OnDisable() {
    // The RenderWorld does not step a disabled system, so its particles are cleared rather than
    // left frozen until it is enabled again.
    StopSelf(true);
    if (auto* world = RenderWorld::TryGet()) world->particles.Remove(this);
}

std::unique_ptr<Component> ParticleSystem::Clone() const {
    auto copy = std::make_unique<ParticleSystem>();
    // Only the settings are copied. The clone starts with no particles and draws its own serial
    // when it first plays.
    copy->settings = settings;
    return copy;
}

}  // namespace Engine
