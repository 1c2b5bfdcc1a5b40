#pragma once
// Small scenario levels built from level-file text into in-memory scenes, for tests and
// benchmarks: a walled room with a seeker in the middle facing +z, hiders, a door and a loose
// wall block that callers move around.

#include <string>
#include <string_view>

#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/Scene.h"
#include "units/UnitView.h"

namespace TestSupport {

// A 21 × 21 m room of 1 m cells centred on the origin (floor from -9.5 to 9.5). "Seeker"
// stands at the origin facing +z with the cone [4, 4.5] and a circle of radius 3 (10 rays);
// "Hider", "Hider2" and "Hider3" wait in the far corners; a door stands at (-8, 0, 8).
std::string RoomLevelText();

class Scenario {
  public:
    // Resets the engine, installs the content's layer table and builds `levelText` into an
    // in-memory scene. With `assignRoles` the seeker becomes a seeker (radars on) and every
    // other unit a hider.
    explicit Scenario(std::string_view levelText = RoomLevelText(), bool assignRoles = true);
    ~Scenario();
    Scenario(const Scenario&) = delete;
    Scenario& operator=(const Scenario&) = delete;

    Engine::Scene& Scene() const { return *scene_; }
    Game::UnitView& Unit(std::string_view name) const;
    Game::UnitView& Seeker() const { return Unit("Seeker"); }
    Engine::GameObject& Door() const;
    // A free wall block (box collider on "Default"), parked out of every radar's reach.
    Engine::GameObject& Block() const { return *block_; }
    // The block's centre, size and heading.
    void PlaceBlock(Engine::Vec3 centre, Engine::Vec3 size, float heading = 0) const;
    void ParkBlock() const;
    // A unit standing at ground point (x, z).
    void Put(std::string_view unit, float x, float z) const;

    void Frames(int n) const;
    // Two frames: every radar does exactly one mesh update, whatever its phase.
    void OneRadarUpdate() const { Frames(2); }

  private:
    Engine::Ref<Engine::Scene> scene_;
    Engine::Ref<Engine::GameObject> block_;
};

}  // namespace TestSupport
