#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"

class CharacterMotor;
class Gun;
class ThirdPersonCamera;

/// The character kit's player controller: drives the motor it sits with from
/// the input, relative to the third-person camera's yaw; turns that camera
/// with the aim input and a stick's aim rate (more finely through a narrowed view, and the
/// stick more slowly over an enemy); fires the selected
/// weapon while Fire is held, reloads its gun with Reload and selects weapons 1..3 with
/// their keys (or goes round them with the next and previous keys); a press
/// of the scope key clicks `scopeButton`, so the scope works as that on-screen
/// control does. Stands still at the pause gate and once the motor is dead. The
/// autopilot calls AimAt, MoveTowards and FireOnce instead of the input. Asks the engine's
/// input for the pointer in every frame the player's controls are up (PlayerControls).
class PlayerController : public engine::Behaviour {
  public:
    /// Degrees per second the body turns to the camera's yaw.
    float turnSpeed = 120;
    /// The camera rig; absent: the first object with a ThirdPersonCamera.
    engine::ObjectRef cameraRig;
    /// Pitch limits of the camera, degrees (positive looks down).
    float minPitch = -40;
    float maxPitch = 60;
    /// How close MoveTowards counts as arrived, metres.
    float arriveDistance = 0.25f;
    /// The control the scope key clicks (a Button); may be absent.
    engine::ObjectRef scopeButton;
    /// Degrees per real second a stick held fully over turns the aim (Input::AimRate).
    float stickYawSpeed = 160;
    float stickPitchSpeed = 100;

    ThirdPersonCamera* Camera() const;
    /// Where the camera looks along now, and the point under the aim image.
    engine::Vector3 AimDirection() const;
    engine::Vector3 AimPoint() const;

    /// Turns the camera so that it looks at `point`.
    void AimAt(engine::Vector3 point);
    /// Walks straight at `point` (on the ground plane); true once within
    /// `arriveDistance`, and it stops. Holds over the input for this frame and the next.
    bool MoveTowards(engine::Vector3 point);
    /// One shot of the selected weapon at AimPoint(); false when it did not fire.
    bool FireOnce();
    /// The object of the selected weapon (this one without a weapon list); null for empty
    /// hands.
    engine::SceneObject* SelectedWeapon() const;
    /// The gun of the selected weapon, or null.
    Gun* SelectedGun() const;

    void Update() override;
    void LateUpdate() override;
    static void Register();

  private:
    CharacterMotor* Motor() const;
    void TurnBody(float dt);
    void PressScopeButton() const;
    /// This frame's turn from a stick, slowed while it passes over an enemy.
    engine::Vector3 StickAim(const ThirdPersonCamera& camera) const;
    /// The next (1) or previous (-1) weapon, going round.
    static void StepWeapon(CharacterMotor& motor, int32_t step);

    long steeredFrame = -10;
    mutable engine::Ref<ThirdPersonCamera> foundCamera;  // when no rig is set
};
