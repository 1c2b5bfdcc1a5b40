#pragma once
// The player's control over a scenario level, with the pieces of the shell it reaches
// through the root context: the frame timer and a driver that steps it as start-up does,
// the scene view with the game HUD's joystick, the configuration, the game manager and the
// root injector.

#include <memory>
#include <string_view>

#include "core/Timer.h"
#include "core/injection/Context.h"
#include "engine/Component.h"
#include "engine/Math.h"
#include "game/model/GameView.h"
#include "support/Scenarios.h"
#include "units/GameManager.h"
#include "units/Joystick.h"
#include "units/UnitView.h"

namespace PlayerTests {

class TimerDriver final : public Engine::Script {
  public:
    std::shared_ptr<Game::Core::Timer> timer;

  protected:
    void Update() override { timer->Update(); }
    void LateUpdate() override { timer->PostTick(); }
};

class PlayerRig {
  public:
    explicit PlayerRig(std::string_view levelText = TestSupport::RoomLevelText());

    Game::UnitView& Unit(std::string_view name) const { return scenario.Unit(name); }
    // Takes the stick out of the input loop, so a test sets its outputs by hand.
    void HoldStick(bool touched, float horizontal, float vertical) const;
    // Ground position and heading of a unit.
    static Engine::Vec3 Pose(const Game::UnitView& unit);

    TestSupport::Scenario scenario;
    std::shared_ptr<Game::Core::Timer> timer;
    std::shared_ptr<Game::GameManager> manager;
    std::shared_ptr<Injection::Context> context;
    Engine::Ref<Game::GameView> view;
    Engine::Ref<Game::Joystick> stick;
};

}  // namespace PlayerTests
