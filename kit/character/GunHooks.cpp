/*
 * Holds the single hit step that guns share, empty until installed.
 */
#include "kit/character/GunHooks.h"

std::function<void(Gun&, engine::SceneObject&, const HitRecord&)> GunHooks::hitStep;

void GunHooks::ResetForTests() {
    hitStep = nullptr;
}
