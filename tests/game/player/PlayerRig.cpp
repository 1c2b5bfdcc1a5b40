/*
 * Builds by hand the small shell that a player test needs around a scenario level, then binds it
 * together in a dependency context. The constructor makes the HUD and joystick first, then the
 * timer and scene view, and installs them last because the view refers to the HUD. Tests then
 * steer through the stick and read poses back.
 */
#include "PlayerRig.h"

#include "core/injection/Injector.h"
#include "engine/GameObject.h"
#include "engine/Material.h"
#include "engine/SceneManager.h"
#include "engine/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UIRect.h"
#include "game/config/GameConfig.h"
#include "shell/JoystickLayout.h"
#include "shell/UiFactory.h"
#include "ui/GameHud.h"

namespace PlayerTests {

// scenario is the first member, so the level exists before this body runs and outlives the rig's
// other members.
PlayerRig::PlayerRig(std::string_view levelText) : scenario(levelText) {
    Engine::Scene& shell = Engine::SceneManager::CreateScene("Shell");
    Engine::GameObject* canvas = Engine::GameObject::Create("Canvas", &shell);
    canvas->AddComponent<Engine::ui::Canvas>();
    canvas->AddComponent<Engine::ui::UIRect>()->SetAnchors({0, 0}, {1, 1});
    Engine::GameObject* panel = Game::Shell::UiObject(
        "GameHud", canvas->GetTransform(), Game::Shell::Anchor::Stretch(), {0, 0}, {0, 0});
    auto* hud = panel->AddComponent<Game::UI::GameHud>();
    hud->Joystick = Game::Shell::BuildJoystick(panel->GetTransform());
    stick = hud->Joystick;

    timer = std::make_shared<Game::Core::Timer>();
    Engine::GameObject* start = Engine::GameObject::Create("GameStart", &shell);
    // The driver dereferences its timer on every update, so it is assigned before any frame can
    // step.
    start->AddComponent<TimerDriver>()->timer = timer;
    auto* gameView = start->AddComponent<Game::GameView>();
    gameView->GameHud = hud;
    gameView->OutlineMaterials = {std::make_shared<Engine::Material>(
        "Outline", Engine::ShaderKind::Outline, Engine::Color::White())};
    view = gameView;

    manager = std::make_shared<Game::GameManager>();
    context = std::make_shared<Injection::Context>();
    // The manager and timer go in as the same shared objects the rig exposes, so handlers that a
    // test adds to them hear the game's own events.
    context->Install(manager, std::make_shared<Injection::Injector>(*context), timer,
                     std::make_shared<Game::Config::GameConfig>());
    context->InstallComponent(gameView);
    context->ApplyInstall();
}

void PlayerRig::HoldStick(bool touched, float horizontal, float vertical) const {
    stick->SetEnabled(false);
    stick->IsTouched = touched;
    stick->Horizontal = horizontal;
    stick->Vertical = vertical;
}

// The result is not a point in space: y carries the ground z and z the heading in degrees, so a
// unit at (6, 0) facing 90 gives {6, 0, 90}.
Engine::Vec3 PlayerRig::Pose(const Game::UnitView& unit) {
    Engine::Vec2 p = unit.Position();
    return {p.x, p.y, unit.Rotation()};
}

}  // namespace PlayerTests
