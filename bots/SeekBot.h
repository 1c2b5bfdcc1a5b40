#pragma once
// The player's side of a seek game. The hiders are unseen once the game starts, so the bot
// sweeps the level with its cone: it remembers when its cone last lay over each part of the
// floor and heads for the parts it has not looked at for longest, nearer ones first, and
// looks round when it gets there. A footstep mark (a hider starting to walk) draws it
// there at once; a hider it can see it runs at, and the cone catches it.

#include <vector>

#include "bots/ScreenView.h"
#include "bots/Stick.h"
#include "bots/WalkMap.h"

namespace Bots {

class SeekBot {
  public:
    enum class Aim { None, Sweep, Mark, Chase, LookRound };

    // Forgets what it has swept and seen (a new game or level).
    void Reset();
    StickInput Play(const ScreenView& now, const ScreenView& seen, const WalkMap& map);

    Aim CurrentAim() const { return aim_; }

  private:
    struct Sighting {
        Engine::Vec2 position;
        float time = 0;
    };

    void Sweep(const ScreenView& now, const WalkMap& map, Engine::Vec2 me);
    void Remember(const ScreenView& seen);
    void StaleAreas(float now, const WalkMap& map);
    void Plan(const ScreenView& now, const WalkMap& map, Engine::Vec2 me);
    void GoTo(const WalkMap& map, Aim aim, int cell, Engine::Vec2 point);

    uint64_t level_ = 0;
    std::vector<float> lastSwept_;
    std::vector<float> sums_;
    std::vector<float> area_;
    std::vector<Sighting> marks_;
    std::vector<Sighting> hiders_;

    Aim aim_ = Aim::None;
    int goal_ = -1;
    Engine::Vec2 goalPoint_;
    float nextPlan_ = 0;
    // Looking round: the headings still to face.
    int lookTurns_ = 0;
    float lookHeading_ = 0;
    float lookUntil_ = 0;

    std::vector<float> fromMe_;
    std::vector<int> previous_;
    std::vector<int> way_;
};

}  // namespace Bots
