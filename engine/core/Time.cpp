/*
 * Each clock call looks up the current World afresh and forwards to it, so these functions hold no
 * time value of their own that could go stale.
 */
#include "engine/core/Time.h"

#include "engine/core/World.h"

namespace engine {

float Time::UnscaledDeltaTime() {
    return World::Current().UnscaledDeltaTime();
}
double Time::GameTime() {
    return World::Current().GameTime();
}
double Time::RealtimeSinceStartup() {
    return World::Current().RealTime();
}
float Time::TimeScale() {
    return World::Current().TimeScale();
}
void Time::SetTimeScale(float scale) {
    World::Current().SetTimeScale(scale);
}
long Time::FrameCount() {
    return World::Current().Frame();
}

}  // namespace engine
