/*
 * Collects a step time and a render time per frame and turns them into a text report. Add keeps
 * both lists equally long, which Report relies on when it sums them by index.
 */
#include "frontend/FrameStats.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numeric>

void FrameStats::Add(double stepMs, double renderMs) {
    step.push_back(stepMs);
    render.push_back(renderMs);
}

// Takes a copy because it sorts, so the recorded times stay in frame order. No values give all
// zeros.
FrameStats::Summary FrameStats::Summarize(std::vector<double> values) {
    Summary s;
    if (values.empty())
        return s;
    std::sort(values.begin(), values.end());
    // Nearest rank: the smallest value with at least p of the values at or below it.
    auto rank = [&](double p) {
        // With 10 values, p = 0.95 gives ceil(9.5) = 10, the largest; p = 0.5 gives the fifth, not
        // a mean of the middle two.
        size_t index = static_cast<size_t>(std::ceil(p * static_cast<double>(values.size())));
        return values[std::clamp<size_t>(index, 1, values.size()) - 1];
    };
    s.mean =
        std::accumulate(values.begin(), values.end(), 0.0) / static_cast<double>(values.size());
    s.median = rank(0.5);
    s.p95 = rank(0.95);
    s.max = values.back();
    return s;
}

std::string FrameStats::Report() const {
    std::vector<double> whole(step.size());
    for (size_t i = 0; i < step.size(); ++i) whole[i] = step[i] + render[i];
    std::string out = "frame stats: " + std::to_string(step.size()) + " frames\n";
    auto line = [&](const char* name, const std::vector<double>& values) {
        const Summary s = Summarize(values);
        char text[160];
        std::snprintf(text, sizeof text,
                      "  %-13s mean %7.2f ms  median %7.2f ms  p95 %7.2f ms  max %7.2f ms\n", name,
                      s.mean, s.median, s.p95, s.max);
        out += text;
    };
    line("engine step", step);
    line("render", render);
    line("frame", whole);
    return out;
}
