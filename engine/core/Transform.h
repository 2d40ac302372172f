#pragma once

#include <cstdint>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace engine {

class SceneObject;

/// Position, rotation and scale of a scene object, local to its parent.
/// World values are derived through the parents on every read.
class Transform {
  public:
    explicit Transform(SceneObject& owner) : owner(&owner) {}

    SceneObject& Object() const { return *owner; }
    Transform* Parent() const;

    Vector3 LocalPosition() const { return localPosition; }
    void SetLocalPosition(Vector3 value) {
        localPosition = value;
        Changed();
    }
    Quaternion LocalRotation() const { return localRotation; }
    void SetLocalRotation(Quaternion value) {
        localRotation = value.Normalized();
        Changed();
    }
    Vector3 LocalScale() const { return localScale; }
    void SetLocalScale(Vector3 value) {
        localScale = value;
        Changed();
    }
    Vector3 LocalEulerAngles() const { return localRotation.EulerAngles(); }
    void SetLocalEulerAngles(Vector3 degrees) { SetLocalRotation(Quaternion::Euler(degrees)); }

    Vector3 Position() const;
    void SetPosition(Vector3 value);
    Quaternion Rotation() const;
    void SetRotation(Quaternion value);
    Vector3 EulerAngles() const { return Rotation().EulerAngles(); }
    void SetEulerAngles(Vector3 degrees) { SetRotation(Quaternion::Euler(degrees)); }
    Vector3 LossyScale() const;

    /// Moves without being swept by physics (spawns, respawns, start points).
    void Teleport(Vector3 position);
    /// Bumped by every teleport, so physics can tell a jump from a move.
    uint32_t TeleportCount() const { return teleports; }

    /// Bumped by every change of any transform's local pose or parent, so a
    /// system that caches world poses (physics) can tell that nothing moved.
    static uint64_t ChangeCount() { return changes; }
    static void NoteChange() { ++changes; }

    /// One system may watch a transform (physics watches the objects its
    /// colliders sit on and their ancestors): it hears of every change of the
    /// local pose, and of the parent through NoteParentChanged, so it keeps up
    /// with what moved without looking at what did not.
    class Watcher {
      public:
        virtual void TransformChanged(Transform& transform) = 0;

      protected:
        ~Watcher() = default;
    };
    void SetWatcher(Watcher* value, int tag) {
        watcher = value;
        watchTag = tag;
    }
    Watcher* GetWatcher() const { return watcher; }
    /// The watcher's own number for this transform.
    int WatchTag() const { return watchTag; }
    /// The world calls it when the object got a new parent.
    void NoteParentChanged() {
        if (watcher)
            watcher->TransformChanged(*this);
    }

    Vector3 Forward() const { return Rotation() * Vector3::Forward(); }
    Vector3 Right() const { return Rotation() * Vector3::Right(); }
    Vector3 Up() const { return Rotation() * Vector3::Up(); }

    Vector3 TransformPoint(Vector3 local) const;
    Vector3 InverseTransformPoint(Vector3 world) const;
    Vector3 TransformDirection(Vector3 local) const { return Rotation() * local; }
    Vector3 InverseTransformDirection(Vector3 world) const { return Rotation().Inverse() * world; }

    /// Moves by `delta` in world space (or local axes when `relativeToSelf`).
    void Translate(Vector3 delta, bool relativeToSelf = false);
    /// Rotates by Euler angles in degrees about the object's own axes.
    void Rotate(Vector3 degrees);
    void RotateAround(Vector3 point, Vector3 axis, float degrees);
    void LookAt(Vector3 target, Vector3 up = Vector3::Up());

    /// Re-parents; keeps the world pose unless `keepWorldPose` is false.
    void SetParent(Transform* parent, bool keepWorldPose = true);

  private:
    void Changed() {
        ++changes;
        if (watcher)
            watcher->TransformChanged(*this);
    }

    SceneObject* owner;
    Vector3 localPosition;
    Quaternion localRotation;
    Vector3 localScale = Vector3::One();
    uint32_t teleports = 0;
    int watchTag = -1;
    Watcher* watcher = nullptr;
    static inline uint64_t changes = 0;
};

}  // namespace engine
