#pragma once

#include <cstdint>
#include <optional>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"

/// The character kit's third-person camera: orbits `target` at a horizontal
/// and vertical angle (degrees), with an aim image shown while playing.
class ThirdPersonCamera : public engine::Behaviour {
  public:
    engine::ObjectRef target;
    engine::ObjectRef aimImage;
    float horizontalAngle = 0;
    float verticalAngle = 10;
    float distance = 4;
    float height = 1.6f;

    /// The point it orbits: the target's position raised by `height`; none without a target.
    std::optional<engine::Vector3> Head() const;
    /// The way it looks (unit length), from its angles: world yaw and pitch in degrees.
    engine::Vector3 ViewDirection() const;
    /// Where it sits: `distance` back from the head along the view; its own place without a
    /// target. True for this frame even before its late step has moved it.
    engine::Vector3 EyePosition() const;

    void LateUpdate() override;
    static void Register();

  private:
    /// The player's field of view (the options) on its lens, relative to the scene's own;
    /// a lens narrowed by someone else (the scope) keeps its view until it is let go.
    void FollowFieldOfView();

    float sceneFieldOfView = 0;  // 0: not read yet
    float appliedFieldOfView = 0;
    std::uint64_t optionsRevision = 0;
};
