#pragma once
// In a hide game, an arrow at the edge of the screen on the line from the screen's centre
// towards the seeker, turned to point at it, while the seeker is off screen (or within half
// an arrow of an edge); hidden while the seeker is well inside the screen.

#include "core/injection/Inject.h"
#include "core/ui/Mediator.h"
#include "engine/Camera.h"
#include "engine/Math.h"
#include "ui/GameHud.h"

namespace Game {
class LevelView;
}
namespace Game::Core {
class Timer;
}

namespace Game::UI {

class RadarHudMediator final : public Core::UI::Mediator<GameHud> {
  public:
    ~RadarHudMediator() override;

    // Where the arrow's centre goes and its turn (degrees about the screen's normal) for a
    // tracked point `s` on a W × H screen, with the inner rectangle [minX, maxX] × [minY,
    // maxY]; false when `s` lies inside that rectangle (the arrow is hidden then).
    struct Placement {
        Engine::Vec2 position;
        float rotation = 0;
    };
    static bool Place(Engine::Vec2 s, float width, float height, Engine::Vec2 min, Engine::Vec2 max,
                      Placement& out);

    void DeclareInjections(Injection::FieldList& f) override;

  protected:
    void Show() override;
    void Hide() override;

  private:
    static bool IsBetweenInclusive(float value, float bound1, float bound2) {
        return value >= bound1 && value <= bound2;
    }
    void TimerOnPostTick();
    void Unsubscribe();

    Injection::Inject<Core::Timer> _timer;
    Injection::Inject<LevelView> _levelView;
    float _minX = 0, _maxX = 0, _minY = 0, _maxY = 0;
    Engine::Ref<Engine::Camera> _camera;
};

}  // namespace Game::UI
