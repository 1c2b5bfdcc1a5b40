#pragma once
// The level's unit bodies as boxes, gathered once and then asked about many places: what only
// a unit sets off (a door push, a coin taken) needs no physics query while every unit is away.
// A box around each body stands for the body, so a "no" is certain and a "yes" leaves the
// query to decide. Valid until a unit moves; gathering again reuses the storage, and a unit
// whose transform and body are as they were at the last gathering keeps its box.

#include <vector>

#include "engine/Math.h"
#include "engine/Object.h"

namespace Engine {
class CapsuleCollider;
class Collider;
class GameObject;
}  // namespace Engine
namespace Game {
class LevelView;
}

namespace Game {

class UnitBodies {
  public:
    UnitBodies();
    void Gather(const LevelView& level);

    // Some unit's body, `except` that unit's, may come within `radius` of `centre`.
    bool AnyNear(Engine::Vec3 centre, float radius,
                 const Engine::GameObject* except = nullptr) const;
    // Some unit's body may meet the segment from `a` to `b`.
    bool AnyAcross(Engine::Vec3 a, Engine::Vec3 b) const;
    // The collider's object is one of the gathered units (which carry their UnitView): a
    // comparison with each, where looking the component up would search the object's list.
    bool IsUnitBody(const Engine::Collider& collider) const;

  private:
    struct Box {
        Engine::Vec3 lo, hi;
    };
    // What a unit's box was made from: the same body, unmoved and unchanged, has the same box,
    // and one that only moved (its axes as they were) the same reach about its new centre.
    struct Made {
        Engine::ObjectId body;
        uint64_t worldVersion = 0, basisVersion = 0;
        float radius = 0, height = 0;
        Engine::Vec3 center;
        int direction = -1;
        Engine::Vec3 reach{};  // half the box's size
        Box box{};
        const Engine::GameObject* owner = nullptr;  // null: no box this gathering
    };
    static Engine::Vec3 Reach(const Engine::CapsuleCollider& body);
    // By unit, in the level's order, for the level gathered last; a unit without a body has
    // no box.
    std::vector<Made> _made;
    Engine::ObjectId _level;
    std::vector<const Engine::GameObject*> _units;
    // A unit without a body of its own: every question is left to the query.
    bool _unknown = false;
};

}  // namespace Game
