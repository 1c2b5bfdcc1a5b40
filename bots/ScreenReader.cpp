/*
 * Turns the live scene into plain data in two separate passes. The per-frame pass resets the
 * caller's view, settles the panel, tests the buttons by hit test, reads the HUD and then, if a
 * level exists, projects units, radars, coins, doors and footsteps through the main camera and
 * stores those that pass as ground points. The map pass samples the navigation mesh into a grid of
 * square cells and needs no view. Neither pass keeps state between calls; what carries over is the
 * storage inside the view, which the cone list reuses entry by entry.
 */
#include "bots/ScreenReader.h"

#include <algorithm>
#include <cmath>

#include "bots/ButtonPaths.h"
#include "engine/BoxCollider.h"
#include "engine/Camera.h"
#include "engine/Find.h"
#include "engine/GameObject.h"
#include "engine/NavMesh.h"
#include "engine/ParticleSystem.h"
#include "engine/Screen.h"
#include "engine/SkinnedMeshRenderer.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/ClickByPath.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UIRect.h"
#include "game/model/GameView.h"
#include "game/model/LevelView.h"
#include "shell/LevelsWindow.h"
#include "shell/MenuHud.h"
#include "ui/EndGameHud.h"
#include "ui/GameHud.h"
#include "ui/pool/ComponentPoolFactory.h"
#include "units/CameraFollower.h"
#include "units/UnitView.h"
#include "world/CircleRadarView.h"
#include "world/CoinView.h"
#include "world/DoorView.h"
#include "world/RadarView.h"

namespace Bots {
namespace {
using Engine::Vec2;
using Engine::Vec3;

// What covers the whole screen: a full-screen advertisement, and the start-up splash that
// waits for the first one.
constexpr std::string_view kAdvertisementCover = "AdsOverlay/FullScreen";
constexpr std::string_view kStartCover = "Canvas/StartCover";
// A body is seen when its middle is on the screen.
constexpr float kBodyMiddle = 0.9f;

bool Shown(const Engine::GameObject* object) {
    return object && object->ActiveInHierarchy();
}
// A reference that resolves to null counts as not shown, so callers can pass HUD references
// unchecked.
template <class T>
bool Shown(const Engine::Ref<T>& component) {
    const T* c = component.Get();
    return c && c->GetGameObject().ActiveInHierarchy();
}

// Drops the height: world z becomes the y of the result, so in ground points y is a floor axis and
// not up.
Vec2 Ground(Vec3 p) {
    return {p.x, p.z};
}

// The camera is looked up once at construction, so an instance serves a single read and is not
// kept across frames.
class Screen {
  public:
    Screen() : camera_(Engine::Camera::Main()) {}
    bool Shows(Vec3 world) const {
        // With no main camera, every point counts as on screen.
        if (!camera_) return true;
        const Vec3 s = camera_->WorldToScreenPoint(world);
        // A point behind the camera can still project to x and y inside the screen, so its depth
        // must be positive as well.
        return s.z > 0 && s.x >= 0 && s.y >= 0 && s.x <= float(Engine::Screen::width()) &&
               s.y <= float(Engine::Screen::height());
    }

  private:
    const Engine::Camera* camera_;
};

// The order of the tests is the precedence: a cover hides the level window, which hides the game's
// own panels. The first two need no GameView, so they are reported even when view is null.
Panel PanelOnTop(const Game::GameView* view) {
    if (Shown(Engine::FindByPath(kAdvertisementCover)) || Shown(Engine::FindByPath(kStartCover)))
        return Panel::Advertisement;
    if (const Game::LevelsWindow* levels = Game::LevelsWindow::obj.Get();
        levels && levels->IsOpen())
        return Panel::LevelWindow;
    if (!view) return Panel::None;
    if (Shown(view->EndGameHud)) return Panel::EndOfGame;
    if (Shown(view->GameHud)) return Panel::Game;
    if (Shown(view->MenuHud)) return Panel::Menu;
    return Panel::None;
}

// A radar as drawn: its mesh's current vertices in the world, when its drawing is on.
void ReadRadar(const Game::RadarViewBase* radar, bool closed, const Screen& screen,
               ScreenView& view, size_t& count) {
    if (!radar || !radar->GetGameObject().ActiveInHierarchy()) return;
    const Engine::MeshRenderer* renderer = radar->_meshRenderer.Get();
    const auto& mesh = radar->RadarMesh();
    // A fan needs its centre and at least two ray ends, hence three vertices.
    if (!renderer || !renderer->IsActiveAndEnabled() || !mesh || mesh->Vertices().size() < 3)
        return;
    const Engine::Transform& t = radar->GetGameObject().GetTransform();
    const auto vertices = mesh->Vertices();
    if (!screen.Shows(t.Position())) return;
    // count is the number of cones filled so far this frame. Older entries are overwritten in
    // place, which keeps their rim storage, and the list grows only when all are used.
    if (view.cones.size() <= count) view.cones.emplace_back();
    SeenCone& cone = view.cones[count++];
    // Vertex 0 is the centre of the fan and the rest are ray ends in order, so 5 vertices give an
    // apex and 4 rim points.
    cone.apex = Ground(t.TransformPoint(vertices[0]));
    cone.closed = closed;
    cone.rim.resize(vertices.size() - 1);
    for (size_t i = 1; i < vertices.size(); ++i)
        cone.rim[i - 1] = Ground(t.TransformPoint(vertices[i]));
}

void ReadUnits(const Game::LevelView& level, const Game::GameView* game, const Screen& screen,
               ScreenView& view) {
    // The camera keeps the player's own unit in the middle of the screen during a game.
    const Engine::GameObject* followed = nullptr;
    // followed stays null without an enabled follower, and then the outline alone marks the
    // player's unit.
    if (game)
        if (const Game::CameraFollower* camera = game->CameraFollower.Get())
            followed = camera->IsActiveAndEnabled() ? camera->player.Get() : nullptr;
    size_t cones = 0;
    for (const Engine::Ref<Game::UnitView>& ref : level.Units) {
        const Game::UnitView* unit = ref.Get();
        if (!unit) continue;
        const Engine::SkinnedMeshRenderer* body = unit->_meshRenderer.Get();
        const Vec3 at = unit->GetGameObject().GetTransform().Position();
        if (body && body->IsActiveAndEnabled() && screen.Shows(at + Vec3{0, kBodyMiddle, 0})) {
            SeenUnit seen;
            seen.position = Ground(at);
            seen.heading = unit->Rotation();
            seen.seeker = body->Model() == Engine::ModelKind::SeekerBody ||
                          body->Model() == Engine::ModelKind::AltSeekerBody;
            seen.caught = unit->GetAnimationType() == Game::AnimationType::Died;
            seen.walking = unit->GetAnimationType() == Game::AnimationType::Walk;
            // The outline marks the player's own unit, and the camera follows it.
            seen.mine = body->Materials().size() > 1 || &unit->GetGameObject() == followed;
            view.units.push_back(seen);
        }
        // The radars are read outside the body test, so a unit whose body is not drawn can still
        // add a cone. The flag tells the open fan from the full circle.
        ReadRadar(unit->_radar.Get(), false, screen, view, cones);
        ReadRadar(unit->_circleRadar.Get(), true, screen, view, cones);
    }
    // Cuts what an earlier frame left over: after 3 cones then and 2 now, the third entry goes.
    view.cones.resize(cones);
    for (const Engine::Ref<Game::CoinView>& ref : level.Coins) {
        const Game::CoinView* coin = ref.Get();
        if (!coin || !coin->IsActiveAndEnabled()) continue;
        const Vec3 at = coin->GetGameObject().GetTransform().Position();
        if (screen.Shows(at)) view.coins.push_back(Ground(at));
    }
}

void ReadDoors(const Game::LevelView& level, const Screen& screen, ScreenView& view) {
    for (const Engine::Ref<Game::DoorView>& ref : level.Doors) {
        const Game::DoorView* door = ref.Get();
        if (!door || !door->GetGameObject().ActiveInHierarchy()) continue;
        const auto* box = door->GetGameObject().GetComponent<Engine::BoxCollider>();
        if (!box) continue;
        const Engine::Transform& t = door->GetGameObject().GetTransform();
        // The leaf runs along the door's local x axis from its origin for the width of the box, so
        // the transform carries the door's current swing into both ends.
        const Vec3 hinge = t.TransformPoint({0, 0, 0}),
                   end = t.TransformPoint({box->Size().x, 0, 0});
        // One visible end is enough, so a door cut by the screen's edge is still reported whole.
        if (screen.Shows(hinge) || screen.Shows(end))
            view.doors.push_back({Ground(hinge), Ground(end)});
    }
}

// The arrow points from the middle of the screen at the seeker beyond its edge; under it the
// floor runs that way.
void ReadSeekerArrow(const Game::UI::GameHud& hud, ScreenView& view) {
    const Engine::Transform* icon = hud.TrRadarIcon.Get();
    const Engine::Camera* camera = Engine::Camera::Main();
    if (!icon || !icon->GetGameObject().ActiveInHierarchy() || !camera) return;
    // Meets the ray through a screen point with the plane y = 0. From height 10 with direction y
    // of -0.5 the distance is 20. A level or rising ray has no floor ahead, and refusing it also
    // keeps the division away from zero.
    auto floorAt = [camera](Vec2 screen, Vec2& out) {
        const Engine::Ray ray = camera->ScreenPointToRay({screen.x, screen.y, 0});
        if (ray.direction.y > -1e-4f) return false;
        const Vec3 p = ray.GetPoint(-ray.origin.y / ray.direction.y);
        out = Ground(p);
        return true;
    };
    const Vec3 at = icon->Position();
    Vec2 edge, middle;
    if (!floorAt({at.x, at.y}, edge) ||
        !floorAt({Engine::Screen::width() * 0.5f, Engine::Screen::height() * 0.5f}, middle))
        return;
    const Vec2 d = edge - middle;
    // An icon over the middle of the screen gives no direction, and normalising it would divide by
    // almost zero.
    if (d.SqrLength() < 1e-6f) return;
    // Set only once both floor points are known. On the earlier returns arrowAt and arrowDirection
    // keep old values, so check this flag before using them.
    view.seekerArrow = true;
    view.arrowAt = edge;
    view.arrowDirection = d / d.Length();
}

void ReadFootsteps(const Game::GameView& game, const Screen& screen, ScreenView& view) {
    const auto* pool = game.StepsEffectPool.Get();
    const Engine::Transform* content = pool ? pool->Content() : nullptr;
    if (!content) return;
    for (const Engine::Transform* child : content->Children()) {
        const Engine::GameObject& mark = child->GetGameObject();
        // The pool's content holds idle marks too; inactive ones and those whose particles have
        // ended are skipped.
        if (!mark.ActiveInHierarchy()) continue;
        const auto* effect = mark.GetComponent<Engine::ParticleSystem>();
        if (!effect || !effect->IsAlive()) continue;
        if (screen.Shows(child->Position())) view.footsteps.push_back({Ground(child->Position())});
    }
}
}  // namespace

// Lists are cleared rather than replaced to keep their capacity. The cones are left out here
// because ReadUnits overwrites and trims them.
void ScreenReader::Read(ScreenView& view) {
    // Unscaled time keeps running when the game's time scale is slowed or zero, so the bots'
    // delays still pass.
    view.time = Engine::Time::unscaledTime();
    view.buttons.clear();
    view.units.clear();
    view.coins.clear();
    view.footsteps.clear();
    view.doors.clear();
    view.seekerArrow = false;
    view.endTitle.clear();
    view.mainButtonLabel.clear();
    view.countdown = 0;
    view.levelId = 0;

    const Game::GameView* game = Game::GameView::obj.Get();
    view.panel = PanelOnTop(game);
    // A button counts when a finger on its middle would press it: shown, clickable and not
    // under anything else.
    for (std::string_view path : Buttons::kAll) {
        Engine::ui::Button* button = Engine::ui::FindButtonByPath(path);
        if (!button || !button->CanClick()) continue;
        auto* rect = button->GetGameObject().GetComponent<Engine::ui::UIRect>();
        if (!rect) continue;
        const Engine::ui::Rect r = rect->ScreenRect();
        // The hit test must return this very button: a rect at x 100 and 40 wide is probed at x
        // 120, and anything else found there rules the button out.
        if (Engine::ui::EventSystem::ButtonAt({r.x + r.width * 0.5f, r.y + r.height * 0.5f}) ==
            button)
            view.buttons.emplace_back(path);
    }
    if (game) {
        if (const Game::UI::EndGameHud* end = game->EndGameHud.Get();
            end && Shown(game->EndGameHud)) {
            if (end->TxtTitle) view.endTitle = end->TxtTitle->GetText();
            if (end->TxtRestartLabel) view.mainButtonLabel = end->TxtRestartLabel->GetText();
        }
        if (const Game::UI::GameHud* hud = game->GameHud.Get(); hud && Shown(game->GameHud)) {
            // A time below zero, once the countdown has run out, is reported as 0.
            view.countdown = std::max(0.0f, hud->TimeToHide());
            ReadSeekerArrow(*hud, view);
        }
    }

    const Game::LevelView* level = Engine::FindObjectOfType<Game::LevelView>();
    if (!level) {
        // ReadUnits will not run to trim the cones, so without this the last level's would stay in
        // the view.
        view.cones.clear();
        return;
    }
    const Engine::ObjectId id = level->Id();
    // The index fills the upper 32 bits and the generation the lower, so an index used again with
    // a new generation still gives a different id.
    view.levelId = (uint64_t(id.index) << 32) | id.generation;
    const Screen screen;
    ReadUnits(*level, game, screen, view);
    ReadDoors(*level, screen, view);
    if (game) ReadFootsteps(*game, screen, view);
}

WalkGrid MapReader::Read() {
    WalkGrid grid;
    const Engine::NavMeshTriangulation mesh = Engine::NavMesh::CalculateTriangulation();
    // The default grid has no columns or rows, so Empty() is true for it.
    if (mesh.vertices.empty()) return grid;
    Vec2 lo{mesh.vertices[0].x, mesh.vertices[0].z}, hi = lo;
    for (const Vec3& v : mesh.vertices) {
        lo = {std::min(lo.x, v.x), std::min(lo.y, v.z)};
        hi = {std::max(hi.x, v.x), std::max(hi.y, v.z)};
    }
    // A margin of a metre takes in the floor's edge beyond the walkable area.
    grid.cell = kCell;
    // The margin is on both sides, hence the 2 added below. With x from -4 to 6 the origin is -5
    // and there are 12 / 0.5 = 24 columns.
    grid.origin = lo - Vec2{1, 1};
    grid.columns = int(std::ceil((hi.x - lo.x + 2) / kCell));
    grid.rows = int(std::ceil((hi.y - lo.y + 2) / kCell));
    grid.walkable.assign(size_t(grid.columns * grid.rows), 0);
    grid.open.assign(grid.walkable.size(), 0);
    for (int r = 0; r < grid.rows; ++r)
        for (int c = 0; c < grid.columns; ++c) {
            // Each cell is judged by its centre at height 0: with the origin at -5, column 0 is
            // sampled at x = -4.75.
            const Vec3 p{grid.origin.x + (float(c) + 0.5f) * kCell, 0,
                         grid.origin.y + (float(r) + 0.5f) * kCell};
            const size_t i = size_t(grid.Index(c, r));
            // The tolerance here is tight, while open takes a whole cell. Every walkable cell is
            // also open, but not the other way round.
            grid.walkable[i] = Engine::NavMesh::IsOnWalkableArea(p, 0.05f);
            // The walkable area keeps a body's width from the walls; a glance passes that
            // strip too.
            grid.open[i] = grid.walkable[i] || Engine::NavMesh::IsOnWalkableArea(p, kCell);
        }
    return grid;
}

}  // namespace Bots
