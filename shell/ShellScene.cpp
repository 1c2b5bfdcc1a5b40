#include "shell/ShellScene.h"

#include "ads/AdUnitIds.h"
#include "ads/AdsController.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "engine/ui/Canvas.h"
#include "game/GameStartBehaviour.h"
#include "game/model/GameView.h"
#include "shell/EndGameLayout.h"
#include "shell/GameHudLayout.h"
#include "shell/LevelManager.h"
#include "shell/LevelMenuLayout.h"
#include "shell/LevelsWindow.h"
#include "shell/MenuHud.h"
#include "shell/MenuLayout.h"
#include "shell/MyGameManager.h"
#include "shell/MyReferenceMenu.h"
#include "shell/PoolTemplates.h"
#include "shell/StartCoverLayout.h"
#include "shell/UiFactory.h"
#include "shell/WorldHudLayout.h"
#include "ui/EndGameHud.h"
#include "ui/GameHud.h"
#include "ui/UnitsHolderHud.h"
#include "ui/pool/ComponentPoolFactory.h"
#include "units/CameraFollower.h"

namespace Game::Shell {
namespace {
using Engine::Color;
using Engine::GameObject;
using Engine::Vec3;

// Where the camera rests over the level, and the offset it keeps from a followed unit:
// High enough for the menu's wide view to take in a whole level between the title and the
// buttons; aimed a little short of the origin, so the level sits above the buttons and a
// followed unit a little above the screen's middle, clear of the stick under the thumb.
constexpr Vec3 kCameraRest{0, 21, -12};
constexpr Vec3 kCameraLooksAt{0, 0, -1};

CameraFollower* BuildCameraRig(Engine::Scene& scene) {
    GameObject* rig = GameObject::Create("CameraRig", &scene);
    rig->GetTransform().SetPosition(kCameraRest);
    rig->GetTransform().LookAt(kCameraLooksAt);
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
}  // namespace

void BuildShellScene(Engine::Scene& scene) {
    CameraFollower* follower = BuildCameraRig(scene);

    GameObject* canvasObject = GameObject::Create("Canvas", &scene);
    canvasObject->AddComponent<Engine::ui::Canvas>();
    auto* canvasRect = canvasObject->AddComponent<Engine::ui::UIRect>();
    canvasRect->SetAnchors({0, 0}, {1, 1});
    Engine::Transform& canvas = canvasObject->GetTransform();
    // Back to front: the game, the menu, the end of a game, the level window, then the
    // start-up cover over all.
    UI::GameHud* gameHud = BuildGameHud(canvas);
    UI::UnitsHolderHud* unitsHolder = BuildUnitsHolder(gameHud->GetTransform());
    gameHud->TrRadarIcon = BuildRadarIcon(gameHud->GetTransform());
    const MenuPanels menu = BuildMenu(canvas);
    const EndGameScreen end = BuildEndGameHud(canvas);
    LevelsWindow* levels = nullptr;
    LevelManager* levelMenu =
        BuildLevelMenu(canvas, Engine::SceneManager::SceneCountInBuildSettings() - 1, levels);
    levelMenu->currentMenu = menu.mainTitle;
    levelMenu->secondsMenu = menu.levelTitle;
    levels->gamePanel = &gameHud->GetGameObject();
    AddLevelsButton(gameHud->GetTransform(), Anchor::At(0, 1), {78, -62}, {128, 64}, *levels);
    // The bottom row of the menu stands clear of the banner's strip.
    AddLevelsButton(menu.menu->GetTransform(), Anchor::At(0.5f, 0), {0, 95}, {200, 60}, *levels);
    AddLevelsButton(end.hud->GetTransform(), Anchor::At(0.5f, 0.5f), {60, -250}, {220, 104},
                    *levels);
    // Over everything until the first app-open advertisement has had its chance.
    BuildStartCover(canvas);

    GameObject* menus = GameObject::Create("Menus", &scene);
    menus->AddComponent<MyGameManager>();
    auto* reference = menus->AddComponent<MyReferenceMenu>();
    reference->menuGamePlay = &gameHud->GetGameObject();
    reference->menuEndGame = &end.hud->GetGameObject();
    reference->menuInitial = &menu.menu->GetGameObject();
    GameObject::Create("AdsController", &scene)
        ->AddComponent<AdsController>()
        ->SetUnitIds(AdUnitIds::Load());
    const ShellPools pools = BuildPools(scene);

    // The start-up object last among the roots' set-up, first in what it installs.
    GameObject* start = GameObject::Create("GameStart", &scene);
    start->GetTransform().SetSiblingIndex(0);
    start->AddComponent<GameStartBehaviour>();
    GameView* view = start->AddComponent<GameView>();
    view->btnMoreTime = end.btnMoreTime;
    view->MenuHud = menu.menu;
    view->GameHud = gameHud;
    view->UnitsHolderHud = unitsHolder;
    view->EndGameHud = end.hud;
    view->CameraFollower = follower;
    view->CagesPool = pools.cages;
    view->SparksEffectPool = pools.sparks;
    view->StepsEffectPool = pools.steps;
    view->OutlineMaterials = {
        std::make_shared<Engine::Material>("Outline", Engine::ShaderKind::Outline, Color::White())};
}

}  // namespace Game::Shell
