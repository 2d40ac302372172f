#include "engine/physics/PhysicsTypes.h"

#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/physics/TerrainCollider.h"

namespace engine {

void RegisterPhysicsTypes() {
    Collider::Register();  // before the shapes, which take its fields
    SphereCollider::Register();
    BoxCollider::Register();
    CapsuleCollider::Register();
    TerrainCollider::Register();
    Rigidbody::Register();
}

}  // namespace engine
