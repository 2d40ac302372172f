#include "kit/character/PlayerController.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "kit/character/AimAssist.h"
#include "kit/character/CharacterKitHooks.h"
#include "kit/character/CharacterMotor.h"
#include "kit/character/Gun.h"
#include "kit/character/PlayerControls.h"
#include "kit/character/ThirdPersonCamera.h"
#include "kit/weapons/RocketLauncher.h"

namespace {

constexpr float kDegrees = 180.0f / std::numbers::pi_v<float>;
// How far the aim looks for something under the aim image.
constexpr float kAimReach = 1000;
// The eye height used when there is no camera to aim with.
constexpr float kEyeHeight = 1.6f;
// The field of view the aim input is measured for (the engine camera's default).
constexpr float kNormalFieldOfView = 60;

// Yaw is measured from +z towards +x: (0, 0, 1) gives 0 and (1, 0, 0) gives 90.
float YawOf(engine::Vector3 direction) {
    return std::atan2(direction.x, direction.z) * kDegrees;
}

// The same angle in -180..180.
float Wrap(float degrees) {
    // fmod keeps the sign of its first argument, so a negative remainder is lifted by 360 below.
    // 350 becomes 530, then 170, then -10; -190 becomes -10, then 350, then 170.
    degrees = std::fmod(degrees + 180.0f, 360.0f);
    return (degrees < 0 ? degrees + 360.0f : degrees) - 180.0f;
}

// A view narrowed below the normal one (a scope) turns by as much less as it magnifies,
// so the aim keeps its feel on the screen.
float AimScale(const ThirdPersonCamera& camera) {
    const auto* lens = camera.GetComponent<engine::Camera>();
    if (!lens || !(lens->fieldOfView > 0) || lens->fieldOfView >= kNormalFieldOfView)
        return 1;
    return lens->fieldOfView / kNormalFieldOfView;
}

}  // namespace

CharacterMotor* PlayerController::Motor() const {
    return GetComponent<CharacterMotor>();
}

ThirdPersonCamera* PlayerController::Camera() const {
    // A set rig decides alone: when it carries no camera the result is null, and the scene is not
    // searched.
    if (engine::SceneObject* rig = cameraRig.Get())
        return rig->GetComponentInChildren<ThirdPersonCamera>(true);
    if (!Object())
        return nullptr;
    // The first live camera of the scene; kept, as finding it walks the whole scene.
    ThirdPersonCamera* camera = foundCamera.Get();
    // A kept camera that is gone or inactive is looked up again, so the controller can move on to
    // another one. While none is found, each call repeats the search.
    if (!camera || !camera->Object()->ActiveInHierarchy()) {
        camera = GetWorld().FindComponent<ThirdPersonCamera>();
        foundCamera = camera;
    }
    return camera;
}

engine::Vector3 PlayerController::AimDirection() const {
    const ThirdPersonCamera* camera = Camera();
    return camera ? camera->ViewDirection() : GetTransform().Forward();
}

// The ray starts at the camera's eye, not at the weapon. Gun::FireAt then aims from its own
// Origin() to the point found here, so the shot heads for what lies under the view line.
engine::Vector3 PlayerController::AimPoint() const {
    const engine::Vector3 along = AimDirection();
    const ThirdPersonCamera* camera = Camera();
    const engine::Vector3 eye =
        camera ? camera->EyePosition()
               : GetTransform().Position() + engine::Vector3::Up() * kEyeHeight;
    if (engine::PhysicsWorld* physics = engine::PhysicsWorld::Find(GetWorld())) {
        engine::RaycastOptions options;
        options.ignore.push_back(Object());
        engine::RaycastHit hit;
        if (physics->Raycast(eye, along, kAimReach, engine::kAllLayers, hit, options))
            return hit.point;
    }
    // With nothing struck, or no physics, a point 1000 units along the view stands in as a distant
    // target.
    return eye + along * kAimReach;
}

void PlayerController::AimAt(engine::Vector3 point) {
    ThirdPersonCamera* camera = Camera();
    if (!camera)
        return;
    // Measured from the head rather than the eye: the eye sits straight behind the head on the
    // view line, so a view from the head through the point also carries the eye's line through it.
    const engine::Vector3 head =
        camera->Head().value_or(GetTransform().Position() + engine::Vector3::Up() * camera->height);
    const engine::Vector3 to = point - head;
    if (to.SqrMagnitude() < 1e-8f)
        return;
    const engine::Vector3 along = to.Normalized();
    // A point level with the head along +x gives yaw 90 and pitch 0; one straight overhead gives
    // pitch -90, as minPitch and maxPitch are not applied here. The clamp below keeps rounding
    // from pushing asin outside its domain, which would give NaN.
    camera->horizontalAngle = YawOf(along);
    // A positive pitch looks down.
    camera->verticalAngle = -std::asin(std::clamp(along.y, -1.0f, 1.0f)) * kDegrees;
}

bool PlayerController::MoveTowards(engine::Vector3 point) {
    CharacterMotor* motor = Motor();
    if (!motor || !Object())
        return false;
    // Stamped before the arrival test, so the input stays out on the frame of arrival too and does
    // not undo the stop.
    steeredFrame = GetWorld().Frame();
    engine::Vector3 to = point - GetTransform().Position();
    // Height is left out, so a point on a ledge straight above counts as reached.
    to.y = 0;
    if (to.Magnitude() <= arriveDistance) {
        motor->SetMoveDirection({});
        return true;
    }
    motor->SetMoveDirection(to.Normalized());
    return false;
}

engine::SceneObject* PlayerController::SelectedWeapon() const {
    CharacterMotor* motor = Motor();
    if (!motor || motor->weapons.empty())
        return Object();
    const int32_t index = motor->CurrentWeaponIndex();
    if (index < 0 || static_cast<size_t>(index) >= motor->weapons.size())
        return nullptr;
    return motor->weapons[static_cast<size_t>(index)].Get();
}

Gun* PlayerController::SelectedGun() const {
    engine::SceneObject* weapon = SelectedWeapon();
    return weapon ? weapon->GetComponentInChildren<Gun>() : nullptr;
}

bool PlayerController::FireOnce() {
    CharacterMotor* motor = Motor();
    if (motor && !motor->IsAlive())
        return false;
    engine::SceneObject* weapon = SelectedWeapon();
    if (!weapon)
        return false;  // weapon 0: empty hands
    const engine::Vector3 point = AimPoint();
    if (Gun* gun = weapon->GetComponentInChildren<Gun>()) {
        const Gun::Shot shot = gun->FireAt(point);
        return shot == Gun::Shot::Hit || shot == Gun::Shot::Missed;
    }
    if (RocketLauncher* launcher = weapon->GetComponentInChildren<RocketLauncher>())
        return launcher->FireAt(point);
    return false;
}

void PlayerController::TurnBody(float dt) {
    const engine::Vector3 aim = AimDirection();
    // Looking almost straight up or down leaves no usable yaw, so the body keeps its facing.
    if (aim.x * aim.x + aim.z * aim.z < 1e-8f)
        return;
    engine::Transform& transform = GetTransform();
    const float yaw = YawOf(transform.Forward());
    // A negative turnSpeed counts as 0, since std::clamp needs its lower bound not above its upper
    // one. At 120 degrees per second and a dt of 0.02 the step is 2.4 degrees.
    const float step = std::max(turnSpeed, 0.0f) * dt;
    // Wrap makes the body take the shorter way round: from 170 to -170 the difference of -340
    // becomes 20, not most of a full turn back.
    const float turn = std::clamp(Wrap(YawOf(aim) - yaw), -step, step);
    // Built from yaw alone, so any pitch or roll the body had is dropped.
    transform.SetRotation(engine::Quaternion::AngleAxis(yaw + turn, engine::Vector3::Up()));
}

// Late, so the frame's dialogs, cameras and deaths are already in.
void PlayerController::LateUpdate() {
    if (engine::Input::PointerCapturable() && PlayerControls::Up(*this))
        engine::Input::RequestPointerCapture();
}

void PlayerController::Update() {
    if (CharacterKitHooks::Paused())
        return;
    CharacterMotor* motor = Motor();
    if (motor && !motor->IsAlive())
        return;

    // Angles the level or the game set stay as they are until the player aims.
    if (ThirdPersonCamera* camera = Camera()) {
        const engine::Vector3 aim =
            (engine::Input::AimDelta() + StickAim(*camera)) * AimScale(*camera);
        if (aim.SqrMagnitude() > 0) {
            camera->horizontalAngle += aim.x;
            camera->verticalAngle = std::clamp(camera->verticalAngle + aim.y, minPitch, maxPitch);
        }
    }
    // The autopilot's steering holds over the input while it keeps steering.
    const bool steered = GetWorld().Frame() - steeredFrame <= 1;
    if (motor && !steered) {
        const engine::Vector3 move = engine::Input::Move();
        const ThirdPersonCamera* camera = Camera();
        const float yaw = camera ? camera->horizontalAngle : YawOf(GetTransform().Forward());
        motor->SetMoveDirection(engine::Quaternion::AngleAxis(yaw, engine::Vector3::Up()) *
                                engine::Vector3{move.x, 0, move.z});
    }
    TurnBody(engine::Time::DeltaTime());

    if (motor) {
        constexpr engine::Key kWeaponKeys[] = {engine::Key::Weapon1, engine::Key::Weapon2,
                                               engine::Key::Weapon3};
        for (int32_t i = 0; i < 3; ++i) {
            if (engine::Input::GetKeyDown(kWeaponKeys[i]))
                motor->SelectWeapon(i + 1);
        }
        if (engine::Input::GetKeyDown(engine::Key::WeaponNext))
            StepWeapon(*motor, 1);
        if (engine::Input::GetKeyDown(engine::Key::WeaponPrevious))
            StepWeapon(*motor, -1);
    }
    if (engine::Input::GetKeyDown(engine::Key::Scope))
        PressScopeButton();
    if (engine::Input::GetKeyDown(engine::Key::Reload)) {
        if (Gun* gun = SelectedGun())
            gun->Reload();
    }
    if (engine::Input::GetKey(engine::Key::Fire))
        FireOnce();
}

engine::Vector3 PlayerController::StickAim(const ThirdPersonCamera& camera) const {
    const engine::Vector3 rate = engine::Input::AimRate();
    if (rate.SqrMagnitude() == 0)
        return {};
    const float assist = AimAssist::StickFactor(GetWorld(), camera.EyePosition(),
                                                camera.ViewDirection(), AimScale(camera));
    const float dt = engine::Time::UnscaledDeltaTime();
    return {rate.x * stickYawSpeed * dt * assist, rate.y * stickPitchSpeed * dt * assist, 0};
}

void PlayerController::StepWeapon(CharacterMotor& motor, int32_t step) {
    // Weapon 0 is empty hands: the shoulders go round the weapons only.
    const auto count = static_cast<int32_t>(motor.weapons.size());
    if (count < 2)
        return;
    const int32_t current = motor.CurrentWeaponIndex();
    if (current < 1 || current >= count) {
        motor.SelectWeapon(step > 0 ? 1 : count - 1);  // from empty hands: the first or last
        return;
    }
    motor.SelectWeapon((current - 1 + step + (count - 1)) % (count - 1) + 1);
}

void PlayerController::PressScopeButton() const {
    engine::SceneObject* control = scopeButton.Get();
    // A hidden or locked control takes no press, as a tap on it would not.
    if (auto* button = control ? control->GetComponent<engine::Button>() : nullptr)
        button->Click();
}

void PlayerController::Register() {
    engine::TypeRegistry::Register<PlayerController>("PlayerController")
        .Field("turnSpeed", &PlayerController::turnSpeed)
        .Field("cameraRig", &PlayerController::cameraRig)
        .Field("minPitch", &PlayerController::minPitch)
        .Field("maxPitch", &PlayerController::maxPitch)
        .Field("arriveDistance", &PlayerController::arriveDistance)
        .Field("scopeButton", &PlayerController::scopeButton)
        .Field("stickYawSpeed", &PlayerController::stickYawSpeed)
        .Field("stickPitchSpeed", &PlayerController::stickPitchSpeed)
        .Handler("FireOnce",
                 std::function<void(PlayerController&)>([](PlayerController& p) { p.FireOnce(); }));
}
