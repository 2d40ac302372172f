#pragma once

namespace engine {

/// The frame's clocks (frame step 1). Read through the current World.
class Time {
  public:
    /// Game-time step of this frame: the real step times the time scale.
    static float DeltaTime() { return frameDelta; }
    /// Real-time step of this frame (a fixed step in headless runs); never 0.
    static float UnscaledDeltaTime();
    /// Game seconds since the world began.
    static double GameTime();
    /// Real seconds since start-up.
    static double RealtimeSinceStartup();
    static float TimeScale();
    /// Global and kept across scene loads; 0 stops game time.
    static void SetTimeScale(float scale);
    static long FrameCount();
    /// The fixed physics step in game seconds.
    static constexpr double kFixedStep = 0.02;
    /// Game time is a sum of frame steps: comparisons against it forgive this much rounding.
    static constexpr double kSlack = 1e-7;

  private:
    friend class World;
    static inline float frameDelta = 0;
};

}  // namespace engine
