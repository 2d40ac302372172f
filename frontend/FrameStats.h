#pragma once

#include <string>
#include <vector>

/// Frame times of a window run, split into the engine's step and the drawing, in ms.
class FrameStats {
  public:
    struct Summary {
        double mean = 0;
        double median = 0;
        double p95 = 0;
        double max = 0;
    };

    void Add(double stepMs, double renderMs);
    static Summary Summarize(std::vector<double> values);
    /// Lines for the terminal: frames, then step, render and whole frame.
    std::string Report() const;

  private:
    std::vector<double> step;
    std::vector<double> render;
};
