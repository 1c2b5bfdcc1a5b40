/*
 * Places the radar arrow on every timer tick. Show caches the camera and the rectangle in which
 * the arrow's centre may lie, then subscribes; each tick projects the tracked unit to screen
 * pixels and lets Place decide whether the arrow shows, where, and at what angle. Place is static
 * and works on its arguments alone. The cached rectangle is refreshed only by another Show.
 */
#include "ui/RadarHudMediator.h"

#include <cmath>

#include "core/Timer.h"
#include "core/utilities/LineIntersection.h"
#include "engine/GameObject.h"
#include "engine/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UIRect.h"
#include "game/model/LevelView.h"
#include "units/UnitView.h"

namespace Game::UI {
namespace {
using Engine::Vec2;
// The tracked unit: the seeker in a hide game.
constexpr size_t kTracked = 0;
}  // namespace

// The timer's binding points at this object, so it must be removed before the object goes.
RadarHudMediator::~RadarHudMediator() {
    Unsubscribe();
}

void RadarHudMediator::Show() {
    _camera = Engine::Camera::Main();
    Engine::Transform& icon = *_view->TrRadarIcon;
    // The icon's size in screen pixels, as the canvas scales it now.
    Vec2 size{0, 0};
    if (auto* rect = icon.GetComponent<Engine::ui::UIRect>()) {
        const Engine::ui::Canvas* canvas = rect->GetCanvas();
        size = rect->Size() * (canvas ? canvas->ScaleFactor() : 1.0f);
    }
    const float w = float(Engine::Screen::width()), h = float(Engine::Screen::height());
    // Half an icon is kept free at each edge: a 100 pixel wide icon on a 1920 pixel screen may be
    // centred from 50 to 1870.
    _minX = size.x * 0.5f;
    _maxX = w - size.x * 0.5f;
    _minY = size.y * 0.5f;
    _maxY = h - size.y * 0.5f;
    _timer->POST_TICK.Add(Core::Bind<&RadarHudMediator::TimerOnPostTick>(this));
}

// On a 1000 by 500 screen with an inner rectangle of 50..950 by 50..450, the point (1500, 250) is
// met at (1000, 250) on the right edge and clamped to (950, 250). The direction is (1, 0), an
// angle of 0, so the rotation is -90.
bool RadarHudMediator::Place(Vec2 s, float width, float height, Vec2 min, Vec2 max,
                             Placement& out) {
    if (IsBetweenInclusive(s.x, min.x, max.x) && IsBetweenInclusive(s.y, min.y, max.y))
        return false;
    using Utilities::LineIntersection;
    const Vec2 c{width * 0.5f, height * 0.5f};
    // Right, left, bottom, top: the first edge that the segment from the centre crosses.
    const float edges[4][4] = {
        {width, 0, width, height}, {0, 0, 0, height}, {0, 0, width, 0}, {0, height, width, height}};
    // A point on screen but outside the inner rectangle may cross no edge; it then stays as it is
    // and is only clamped, so (980, 250) gives (950, 250).
    Vec2 p = s;
    for (const auto& e : edges) {
        Vec2 hit;
        if (LineIntersection::FindIntersection(c, s, e[0], e[1], e[2], e[3], true, hit,
                                               LineIntersection::kTolerance)) {
            p = hit;
            break;
        }
    }
    p.x = Engine::Mathf::Clamp(p.x, min.x, max.x);
    p.y = Engine::Mathf::Clamp(p.y, min.y, max.y);
    Vec2 d = s - p;
    const float length = d.Length();
    // Avoids dividing by zero when the point practically coincides with the arrow; the rotation
    // then comes out as -90.
    d = length > 1e-5f ? d / length : Vec2{0, 0};
    out.position = p;
    // The 90 degrees are taken off because the icon points up when unrotated, while atan2 measures
    // from the x axis.
    out.rotation = std::atan2(d.y, d.x) * Engine::kRad2Deg - 90;
    return true;
}

void RadarHudMediator::TimerOnPostTick() {
    Engine::Transform& icon = *_view->TrRadarIcon;
    const LevelView& level = *_levelView;
    const Engine::Camera* camera = _camera.Get();
    // Without a camera or tracked unit the arrow keeps its last state.
    if (!camera || level.Units.size() <= kTracked || !level.Units[kTracked]) return;
    const Engine::Vec3 screen =
        camera->WorldToScreenPoint(level.Units[kTracked]->GetTransform().Position());
    Placement placement;
    const bool shown =
        Place({screen.x, screen.y}, float(Engine::Screen::width()), float(Engine::Screen::height()),
              {_minX, _minY}, {_maxX, _maxY}, placement);
    Engine::GameObject& go = icon.GetGameObject();
    // Switches the object only on a change, not on every tick.
    if (go.ActiveSelf() != shown) go.SetActive(shown);
    if (!shown) return;
    icon.SetPosition({placement.position.x, placement.position.y, 0});
    icon.SetRotation(Engine::Quaternion::Euler(0, 0, placement.rotation));
}

void RadarHudMediator::Hide() {
    // No tick follows to hide the arrow, so it is switched off here.
    if (GameHud* hud = _view.Get())
        if (Engine::Transform* icon = hud->TrRadarIcon.Get())
            icon->GetGameObject().SetActive(false);
    Unsubscribe();
}

void RadarHudMediator::Unsubscribe() {
    if (Core::Timer* timer = _timer.Get())
        timer->POST_TICK.Remove(Core::Bind<&RadarHudMediator::TimerOnPostTick>(this));
}

void RadarHudMediator::DeclareInjections(Injection::FieldList& f) {
    f(_timer, _levelView);
}

}  // namespace Game::UI
