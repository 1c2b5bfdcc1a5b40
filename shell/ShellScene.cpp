#include "shell/ShellScene.h"

#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/ui/Canvas.h"
#include "game/GameStartBehaviour.h"
#include "game/model/GameView.h"
#include "shell/JoystickLayout.h"
#include "shell/MenuHud.h"
#include "shell/MyGameManager.h"
#include "shell/PoolTemplates.h"
#include "shell/UiFactory.h"
#include "ui/GameHud.h"
#include "ui/pool/ComponentPoolFactory.h"
#include "units/CameraFollower.h"

namespace Game::Shell {
namespace {
using Engine::Color;
using Engine::GameObject;
using Engine::Vec2;
using Engine::Vec3;

// Where the camera rests over the level, and the offset it keeps from a followed unit.
constexpr Vec3 kCameraRest{0, 16, -9};

CameraFollower* BuildCameraRig(Engine::Scene& scene) {
    GameObject* rig = GameObject::Create("CameraRig", &scene);
    rig->GetTransform().SetPosition(kCameraRest);
    rig->GetTransform().LookAt({0, 0, 0});
    auto* camera = rig->AddComponent<Engine::Camera>();
    camera->SetMainTagged(true);
    camera->SetFieldOfView(60);
    camera->SetBackgroundColor(Color::Hex(0x2b3550));
    auto* follower = rig->AddComponent<CameraFollower>();
    follower->lerpFactor = 0.12f;
    follower->ZoomDuration = 0.6f;
    follower->Radius = 50;
    // A follower does nothing until a game gives it a target.
    follower->SetEnabled(false);
    return follower;
}

MenuHud* BuildMenu(Engine::Transform& canvas) {
    GameObject* panel = UiObject("MenuHud", canvas, Anchor::Stretch(), {0, 0}, {0, 0});
    auto* menu = panel->AddComponent<MenuHud>();
    Engine::Transform& t = panel->GetTransform();
    GameObject* banner = UiObject("Banner", t, {{0, 1}, {1, 1}}, {0, -120}, {0, 190});
    Panel(*banner, Engine::ui::SpriteKind::Rect, Color::Hex(0x1d2438, 0.55f))->SetRaycastTarget(false);
    Label("Title", t, "Hide & Seek", 56, Color::Hex(0xffd23f), Anchor::At(0.5f, 1), {0, -85}, {520, 80});
    menu->TxtLevelName = Label("TxtLevelName", t, "", 34, Color::White(), Anchor::At(0.5f, 1), {0, -160}, {480, 50});
    menu->BtnHide = RoundButton("BtnHide", t, "HIDE", Color::Hex(0x3cc45a), Anchor::At(0.5f, 0), {-125, 190},
                                {220, 110});
    menu->BtnSeek = RoundButton("BtnSeek", t, "SEEK", Color::Hex(0xf0593e), Anchor::At(0.5f, 0), {125, 190},
                                {220, 110});
    Label("Hint", t, "Choose how to play", 24, Color(1, 1, 1, 0.85f), Anchor::At(0.5f, 0), {0, 290}, {480, 40},
          false);
    panel->SetActive(false);
    return menu;
}

UI::GameHud* BuildGameHud(Engine::Transform& canvas) {
    GameObject* panel = UiObject("GameHud", canvas, Anchor::Stretch(), {0, 0}, {0, 0});
    auto* hud = panel->AddComponent<UI::GameHud>();
    hud->Joystick = BuildJoystick(panel->GetTransform());
    panel->SetActive(false);
    return hud;
}
}  // namespace

void BuildShellScene(Engine::Scene& scene) {
    CameraFollower* follower = BuildCameraRig(scene);

    GameObject* canvasObject = GameObject::Create("Canvas", &scene);
    canvasObject->AddComponent<Engine::ui::Canvas>();
    auto* canvasRect = canvasObject->AddComponent<Engine::ui::UIRect>();
    canvasRect->SetAnchors({0, 0}, {1, 1});
    Engine::Transform& canvas = canvasObject->GetTransform();
    UI::GameHud* gameHud = BuildGameHud(canvas);
    MenuHud* menu = BuildMenu(canvas);

    GameObject::Create("MyGameManager", &scene)->AddComponent<MyGameManager>();
    const ShellPools pools = BuildPools(scene);

    // The start-up object last among the roots' set-up, first in what it installs.
    GameObject* start = GameObject::Create("GameStart", &scene);
    start->GetTransform().SetSiblingIndex(0);
    start->AddComponent<GameStartBehaviour>();
    GameView* view = start->AddComponent<GameView>();
    view->MenuHud = menu;
    view->GameHud = gameHud;
    view->CameraFollower = follower;
    view->CagesPool = pools.cages;
    view->SparksEffectPool = pools.sparks;
    view->StepsEffectPool = pools.steps;
    view->OutlineMaterials = {std::make_shared<Engine::Material>("Outline", Engine::ShaderKind::Outline, Color::White())};
}

}  // namespace Game::Shell
