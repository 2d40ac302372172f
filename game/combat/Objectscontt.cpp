/*
 * Only registers the three references; GunHitStep::StartLastShot reads them to switch from the
 * player's camera to the bullet camera.
 */
#include "game/combat/Objectscontt.h"

#include "engine/core/TypeRegistry.h"

void Objectscontt::Register() {
    engine::TypeRegistry::Register<Objectscontt>("Objectscontt")
        .Field("Mcam", &Objectscontt::Mcam)
        .Field("Bulletcam", &Objectscontt::Bulletcam)
        .Field("playerr", &Objectscontt::playerr);
}
