#pragma once
// The player's side of a hide game. The bot keeps in mind where it last saw the seeker and
// which way it faced, and picks a spot far from it by the ways through the level, out of its
// line of sight and sheltered by walls; it walks there in one go and stands still (a hider
// that starts to walk makes a sound the seeker follows). When the seeker closes in, faces it
// or its cone comes near, it breaks away to the nearby spot the seeker is least likely to
// look at. While the seeker is far it picks up coins close by and frees caged hiders.

#include <vector>

#include "bots/ScreenView.h"
#include "bots/Stick.h"
#include "bots/WalkMap.h"

namespace Bots {

class HideBot {
  public:
    enum class Aim { None, Hide, Flee, Coin, Rescue };

    // Forgets the seeker and the spot (a new level).
    void Reset();
    // This frame's stick. `now` shows the bot's own unit where it is; `seen` is the screen
    // as the bot has taken it in (a reaction time ago).
    StickInput Play(const ScreenView& now, const ScreenView& seen, const WalkMap& map);

    Aim CurrentAim() const { return aim_; }

  private:
    void Remember(const ScreenView& seen);
    void Plan(const ScreenView& now, const WalkMap& map, Engine::Vec2 me);
    bool Recent(float now) const;
    bool InDanger(const WalkMap& map, Engine::Vec2 me, float now) const;
    int BestFlight(const WalkMap& map) const;
    int BestHideout(const WalkMap& map, float now, float& score) const;
    float HideoutScore(const WalkMap& map, int cell, float now) const;
    bool Safe(const WalkMap& map, int cell, float now) const;
    bool Visited(Engine::Vec2 p, float now) const;
    static bool Still(const std::vector<Engine::Vec2>& points, Engine::Vec2 p);
    void KeepWay(const WalkMap& map, float now);
    bool UnderAnyCone(Engine::Vec2 p, float margin) const;
    void GoTo(const WalkMap& map, Aim aim, int cell, Engine::Vec2 point);
    // False when nothing weighs on any way.
    bool WeighRisk(const WalkMap& map, float now);

    // What the bot remembers of the seeker.
    bool seekerKnown_ = false;
    Engine::Vec2 seeker_;
    float seekerHeading_ = 0;
    float seekerSeenAt_ = -1e9f;
    std::vector<SeenCone> cones_;
    float coneReach_ = 5;
    std::vector<Engine::Vec2> coins_;
    std::vector<Engine::Vec2> cages_;
    std::vector<SeenDoor> doors_;

    Aim aim_ = Aim::None;
    int goal_ = -1;
    Engine::Vec2 goalPoint_;
    float nextPlan_ = 0;
    float fleeUntil_ = 0;
    bool arrived_ = false;
    // Coins and cages the bot reached, which it leaves alone for a while.
    struct Visit {
        Engine::Vec2 position;
        float time = 0;
    };
    std::vector<Visit> visited_;
    std::vector<float> risk_;
    // Where a roaming seeker passes most (the same for the whole level).
    std::vector<float> traffic_;

    // Walking distances from the bot, and the same weighed by danger (whose ways it takes).
    std::vector<float> plain_;
    std::vector<float> fromMe_;
    std::vector<int> previous_;
    std::vector<float> fromSeeker_;
    std::vector<int> way_;
};

}  // namespace Bots
