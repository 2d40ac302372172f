#pragma once

namespace engine {

/// Registers the physics component types (Collider, SphereCollider,
/// BoxCollider, CapsuleCollider, Rigidbody) with the type registry.
void RegisterPhysicsTypes();

}  // namespace engine
