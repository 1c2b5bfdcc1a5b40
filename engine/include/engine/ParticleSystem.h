#pragma once
// A simple CPU particle effect. Particles are simulated in world space, once per frame in
// the frame's tween phase (after LateUpdate, before rendering), with the scaled delta time,
// for every active, enabled system. Play(), Stop() and IsAlive() act on this system and,
// with `withChildren`, on every ParticleSystem on the objects below it.
//
// A run: Play() restarts the clock, emits `burstCount` particles at once and then
// `rateOverTime` per second until `duration` has passed (a looping system starts over and
// bursts again). Stop() ends the emission; the particles already out live on unless
// cleared. Deactivating the object (or disabling the component) stops and clears it;
// activating it plays it from the start when `playOnEnable`.
//
// The renderer may rely on: Particles() holds only living particles, their colour and size
// already interpolated for their age; positions are world space; `sprite` and `additive`
// choose how one particle is drawn (a camera-facing quad `size` world units wide).

#include <cstdint>
#include <span>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"

namespace Engine {

enum class EmitShape {
    Point,   // from the origin in random directions
    Sphere,  // from inside a sphere of `shapeRadius`, outwards
    Circle,  // from a circle of `shapeRadius` in the local x-y plane, outwards in that plane
    Cone     // from the origin along local +z, within `coneAngle` degrees of it
};

enum class ParticleSprite { SoftDisc, Disc, Square, Spark };

struct ParticleSettings {
    float duration = 1;  // seconds of emission per run
    bool looping = false;
    bool playOnEnable = true;
    int burstCount = 10;     // at the start of every run
    float rateOverTime = 0;  // particles per second while emitting
    int maxParticles = 100;  // emission beyond this is dropped
    float lifetimeMin = 0.5f, lifetimeMax = 1;
    float speedMin = 1, speedMax = 2;  // world units per second
    float startSize = 0.2f, endSize = 0.2f;
    Color startColor = Color::White();
    Color endColor = Color::White();
    float gravity = 0;  // multiplier of 9.81 m/s² downwards
    EmitShape shape = EmitShape::Point;
    float shapeRadius = 0;
    float coneAngle = 25;
    ParticleSprite sprite = ParticleSprite::SoftDisc;
    bool additive = false;
    // 0: a seed drawn from the object's identity and the run number (deterministic per run
    // of the program); any other value gives every run the same particles.
    uint32_t randomSeed = 0;
};

struct Particle {
    Vec3 position;
    Vec3 velocity;
    Color color;
    float size = 0;
    float age = 0;
    float lifetime = 0;
};

class ParticleSystem final : public Behaviour {
  public:
    ParticleSettings settings;

    ~ParticleSystem() override;

    // Starts a new run from the beginning (also when playing).
    void Play(bool withChildren = true);
    // Ends the emission; `clear` also removes the living particles.
    void Stop(bool withChildren = true, bool clear = false);
    void Clear(bool withChildren = true);
    // Emitting, or some particle still living.
    bool IsAlive(bool withChildren = true) const;
    // From Play until Stop, or until a run that does not loop has emitted everything and its
    // last particle has died.
    bool IsPlaying() const { return playing_; }
    bool IsEmitting() const { return emitting_; }
    // Seconds into the current run.
    float Time() const { return time_; }
    size_t ParticleCount() const { return particles_.size(); }
    std::span<const Particle> Particles() const { return particles_; }

    // Emits `count` particles now (outside the run's schedule).
    void Emit(int count);
    // Advances by `deltaTime` seconds (the engine calls it each frame; tests may too).
    void Simulate(float deltaTime);

    // Every active, enabled particle system; `out` is cleared first; valid for this frame.
    static void CollectActive(std::vector<ParticleSystem*>& out);

    std::unique_ptr<Component> Clone() const override;

  protected:
    void OnEnable() override;
    void OnDisable() override;

  private:
    void PlaySelf();
    void StopSelf(bool clear);
    void EmitOne();
    float Random01();

    std::vector<Particle> particles_;
    float time_ = 0;
    float emitAccumulator_ = 0;
    bool playing_ = false;
    bool emitting_ = false;
    bool burstPending_ = false;
    uint32_t runCount_ = 0;
    uint64_t serial_ = 0;  // 0 until it first plays
    uint64_t rng_ = 1;
};

}  // namespace Engine
