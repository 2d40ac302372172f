/*
 * Runs a timed sequence of sounds on the object's own audio source. Start launches delay1, which
 * alternates waits with calls to Play; the registered handler launches the same sequence again by
 * name.
 */
#include "game/menus/IntroButtonsSounds_selvari.h"

#include <functional>

#include "engine/audio/AudioSource.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeRegistry.h"

void IntroButtonsSounds_selvari::Start() {
    StartSequence(delay1());
}

engine::TimedSequence IntroButtonsSounds_selvari::delay1() {
    // Each wait counts from the previous Play call, not from the end of its clip. With timee1 to
    // timee4 at 1, 2, 3 and 4 seconds, clip1 starts at 1, 3, 5 and 7, clip2 at 10 and clip3 at 14.
    co_await engine::WaitSeconds(timee1);
    Play(&clip1);
    co_await engine::WaitSeconds(timee2);
    // No clip is passed, so the source still holds clip1 from the first step.
    Play();
    co_await engine::WaitSeconds(timee2);
    Play();
    co_await engine::WaitSeconds(timee2);
    Play();
    co_await engine::WaitSeconds(timee3);
    Play(&clip2);
    co_await engine::WaitSeconds(timee4);
    Play(&clip3, true);
}

void IntroButtonsSounds_selvari::Play(const engine::AudioClip* clip, bool loop) {
    engine::AudioSource* source = GetComponent<engine::AudioSource>();
    if (!source)
        return;
    if (clip)
        source->clip = *clip;
    // Loop goes on before the play, so the last clip loops from its first pass.
    if (loop)
        source->loop = true;
    source->Play();
}

void IntroButtonsSounds_selvari::Register() {
    using C = IntroButtonsSounds_selvari;
    engine::TypeRegistry::Register<C>("IntroButtonsSounds_selvari")
        .Field("clip1", &C::clip1)
        .Field("clip2", &C::clip2)
        .Field("clip3", &C::clip3)
        .Field("timee1", &C::timee1)
        .Field("timee2", &C::timee2)
        .Field("timee3", &C::timee3)
        .Field("timee4", &C::timee4)
        .Field("timee5", &C::timee5)
        .Handler("delay1",
                 std::function<void(C&)>([](C& sounds) { sounds.StartSequence(sounds.delay1()); }));
}
