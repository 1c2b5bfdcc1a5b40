#include "units/player/PlayerLiveState.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

#include "core/Timer.h"
#include "engine/Collider.h"
#include "engine/GameObject.h"
#include "engine/NavMesh.h"
#include "engine/Time.h"
#include "game/config/GameConfig.h"
#include "game/model/GameView.h"
#include "ui/GameHud.h"
#include "units/GameManager.h"
#include "units/Joystick.h"
#include "units/UnitView.h"
#include "units/player/PlayerController.h"

namespace Game::Player {
namespace {
using Config::GameParam;
using Engine::Vec3;

constexpr float kHeadingErrorToStand = 90;  // degrees off the stick at which walking stops
constexpr float kNormaliseThreshold = 0.00001f;

template <class T>
T& Required(T* value, const char* what) {
    if (!value) throw std::runtime_error(std::string("PlayerLiveState: ") + what + " is missing");
    return *value;
}
template <class T>
T& Required(const Engine::Ref<T>& ref, const char* what) {
    return Required(ref.Get(), what);
}
}  // namespace

std::shared_ptr<PlayerLiveState> PlayerLiveState::Create() {
    auto state = std::make_shared<PlayerLiveState>(Passkey{});
    obj = state;
    return state;
}

// A state dropped while still subscribed (its controller replaced without a Dispose) must
// not stay on the timer's list.
PlayerLiveState::~PlayerLiveState() {
    if (Core::Timer* timer = _timer.Get())
        timer->TICK.Remove(Core::Bind<&PlayerLiveState::TimerOnTICK>(this));
}

void PlayerLiveState::Initialize() {
    obj = weak_from_this();
    _joystick = Required(_view->GameHud, "the game HUD").Joystick;
    Required(_joystick, "the game HUD's joystick");
    _transform = &Required(_playerController->View(), "the player's unit").GetTransform();
    _timer->TICK.Add(Core::Bind<&PlayerLiveState::TimerOnTICK>(this));
}

void PlayerLiveState::Dispose() {
    if (Core::Timer* timer = _timer.Get())
        timer->TICK.Remove(Core::Bind<&PlayerLiveState::TimerOnTICK>(this));
    if (Joystick* joystick = _joystick.Get()) joystick->IsTouched = false;
}

void PlayerLiveState::ReSubscribe() {
    _timer->TICK.Add(Core::Bind<&PlayerLiveState::TimerOnTICK>(this));
}

void PlayerLiveState::TimerOnTICK() {
    PlayerController& controller = *_playerController;
    // Its unit destroyed under it: nothing is left to steer, every frame.
    if (!controller.View()) {
        Dispose();
        return;
    }
    // A seeker catches whatever it sees, every frame, before and whether or not it moves.
    if (Engine::Collider* victim = controller.RaycastVictim())
        _gameManager->Kill(victim->GetGameObject().GetComponent<UnitView>());

    UnitView& view = Required(controller.View(), "the player's unit");
    Joystick& joystick = Required(_joystick, "the joystick");
    if (!joystick.IsTouched) {
        view.Idle();
        return;
    }
    view.Walk();

    Engine::Transform& transform = Required(_transform, "the player's transform");
    float h = joystick.Horizontal;
    float v = joystick.Vertical;
    Vec3 move = transform.Forward() * v + transform.Right() * h;
    float sqrDeflection = move.SqrLength();
    float deflection = std::sqrt(sqrDeflection);

    // The stick steers in world directions: up is heading 0 (+z), right is 90 (+x).
    float target = std::atan2(h, v) * Engine::kRad2Deg;
    float current = transform.LocalEulerAngles().y;
    float error = Engine::Mathf::DeltaAngle(current, target);

    float dt = Engine::Time::deltaTime();
    float t =
        Engine::Mathf::Clamp01(sqrDeflection * _config->GetValue(GameParam::AngleLerpFactor) * dt);
    current = transform.LocalEulerAngles().y;
    transform.SetLocalEulerAngles({0, current + Engine::Mathf::DeltaAngle(current, target) * t, 0});

    float slowDown = 1 - std::min(std::fabs(error) / kHeadingErrorToStand, 1.0f);
    float speed = deflection * _config->GetValue(GameParam::Speed) * slowDown;

    Vec3 forward = transform.Forward();
    float length = forward.Length();
    forward = length > kNormaliseThreshold ? forward / length : Vec3::Zero();
    Vec3 from = transform.Position();
    Vec3 step = forward * (dt * speed);
    if (step == Vec3::Zero()) return;
    // The unit is not moved by its navigation agent, so the walls would not hold it: the
    // step slides along the edge of the walkable area instead of leaving it. The height
    // stays where it was (on the floor).
    Vec3 to = Engine::NavMesh::MoveAlongSurface(from, from + step);
    transform.SetPosition({to.x, from.y, to.z});
}

void PlayerLiveState::DeclareInjections(Injection::FieldList& f) {
    f(_timer, _view, _playerController, _config, _gameManager);
}

}  // namespace Game::Player
