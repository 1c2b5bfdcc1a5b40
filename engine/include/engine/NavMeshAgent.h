#pragma once
// A walker on its scene's nav mesh, steered by that scene's crowd (agents avoid each other).
//
// - The crowd moves every enabled agent once a frame in the delayed-calls phase (after the
//   scripts' Update, before animation and LateUpdate), with the scaled delta time. The agent
//   then writes its transform: x and z from the crowd, y left as it is; and turns its heading
//   toward its direction of travel by at most angularSpeed degrees per second.
// - Moving the transform from outside (a script) by up to a metre slides the agent over
//   the mesh to there, as if it had walked (stopping at walls, path kept); a longer move,
//   or Warp, puts it at the nearest mesh point of the new place, and a destination it had
//   is planned again from there.
// - A destination is the nearest mesh point to the one asked for. The path is planned in the
//   next crowd update (pathPending until then); a destination that cannot be reached leads
//   to the reachable point nearest to it. Arrival: the remaining path is within
//   stoppingDistance (or 1 cm); the agent then stops, remainingDistance reads 0 and hasPath
//   false. Before arrival remainingDistance is the length of the planned path (the straight
//   distance while the path is pending).
// - isStopped holds the agent where it is (slowing at its acceleration) and keeps its path;
//   clearing it walks on.
// - An agent joins its scene's crowd when it is enabled and the scene has a nav mesh (it
//   waits otherwise, and after a new bake joins the new crowd). Disabling it leaves the
//   crowd and drops its path; enabling puts it back at its current position. Destroying it
//   frees its crowd slot. The crowd takes as many agents as come. An agent too far from the
//   mesh to be put on it tries again after a wait (up to a second), or as soon as it is
//   moved or a mesh is baked; a destination asked for meanwhile is kept (pathPending) and
//   walked to once it is on.
// - Obstacle avoidance: an agent with avoidance steers around the other agents near it, at
//   the quality it asks for (more samples cost more). One with none keeps clear of nobody:
//   it follows its planned path exactly and costs next to nothing per frame.

#include <memory>

#include "engine/Component.h"
#include "engine/Math.h"

namespace Engine {
namespace Nav {
struct AgentState;
class NavigationSystem;
}  // namespace Nav

class NavMeshAgent final : public Behaviour {
  public:
    enum class ObstacleAvoidance { None, Low, Medium, High };

    NavMeshAgent();
    ~NavMeshAgent() override;

    float speed() const { return speed_; }  // metres per second
    void SetSpeed(float metresPerSecond);
    float angularSpeed() const { return angularSpeed_; }  // degrees per second
    void SetAngularSpeed(float degreesPerSecond);
    float acceleration() const { return acceleration_; }  // metres per second²
    void SetAcceleration(float metresPerSecond2);
    float stoppingDistance() const { return stoppingDistance_; }
    void SetStoppingDistance(float metres);
    // For keeping clear of other agents; walls keep the clearance the mesh was baked with.
    float radius() const { return radius_; }
    void SetRadius(float metres);
    float height() const { return height_; }
    void SetHeight(float metres);
    ObstacleAvoidance obstacleAvoidance() const { return avoidance_; }
    void SetObstacleAvoidance(ObstacleAvoidance quality) { avoidance_ = quality; }

    // False when the agent is not on a mesh (disabled, no mesh in its scene, too far from
    // it: an enabled agent then keeps the destination for when it is) or no mesh point
    // lies near `target`.
    bool SetDestination(Vec3 target);
    // The mesh point the agent is heading for (its last destination).
    Vec3 destination() const;
    void ResetPath();

    bool isStopped() const { return stopped_; }
    void SetIsStopped(bool stopped);

    // Read by walking scripts every frame: kept up to date by the navigation system.
    float remainingDistance() const { return remaining_; }
    bool pathPending() const;
    bool hasPath() const;
    Vec3 velocity() const;
    // In its scene's crowd.
    bool isOnNavMesh() const;

    // Moves the agent and its transform to the mesh point nearest `position`; false (and
    // nothing moves) when no mesh is near.
    bool Warp(Vec3 position);

    std::unique_ptr<Component> Clone() const override;

  protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

  private:
    friend class Nav::NavigationSystem;
    float speed_ = 3.5f;
    float angularSpeed_ = 120;
    float acceleration_ = 8;
    float stoppingDistance_ = 0;
    float radius_ = 0.3f;
    float height_ = 2;
    bool stopped_ = false;
    float remaining_ = 0;  // 0 unless walking to a destination
    ObstacleAvoidance avoidance_ = ObstacleAvoidance::Medium;
    std::unique_ptr<Nav::AgentState> state_;  // crowd membership and path progress
};

}  // namespace Engine
