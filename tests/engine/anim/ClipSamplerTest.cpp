// Reading a clip at a moment: keys interpolated (linear, step, rotations the short way),
// held before the first and after the last key, looped clips wrapped at their length.

#include "engine/anim/ClipSampler.h"

#include <gtest/gtest.h>

namespace engine::test {
namespace {

using Channel = ModelAsset::Channel;

Channel Translation(std::vector<float> times, std::vector<float> values,
                    ModelAsset::Interpolation interpolation = ModelAsset::Interpolation::Linear) {
    Channel c;
    c.path = ModelAsset::Path::Translation;
    c.interpolation = interpolation;
    c.times = std::move(times);
    c.values = std::move(values);
    return c;
}

TEST(ClipSamplerTest, LinearAndStepKeysBetweenAndBeyondTheirTimes) {
    const Channel linear = Translation({1, 3}, {0, 0, 0, 4, 2, -2});
    const Channel step = Translation({1, 3}, {0, 0, 0, 4, 2, -2}, ModelAsset::Interpolation::Step);
    struct Case {
        float seconds;
        Vector3 linear;
        Vector3 step;
    };
    const Case cases[] = {
        {0.0f, {0, 0, 0}, {0, 0, 0}},  // before the first key: its value
        {1.0f, {0, 0, 0}, {0, 0, 0}},
        {1.5f, {1, 0.5f, -0.5f}, {0, 0, 0}},
        {2.0f, {2, 1, -1}, {0, 0, 0}},  // step keeps the earlier key until the next
        {3.0f, {4, 2, -2}, {4, 2, -2}},
        {9.0f, {4, 2, -2}, {4, 2, -2}},  // after the last: its value
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.seconds);
        const Vector3 l = ClipSampler::SampleVector(linear, c.seconds);
        const Vector3 s = ClipSampler::SampleVector(step, c.seconds);
        EXPECT_NEAR(Vector3::Distance(l, c.linear), 0, 1e-5f);
        EXPECT_NEAR(Vector3::Distance(s, c.step), 0, 1e-5f);
    }
}

TEST(ClipSamplerTest, RotationsTakeTheShorterWayRound) {
    // 350 degrees about y written as its opposite sign: the short way is -10 degrees.
    const Quaternion from = Quaternion::AngleAxis(10, Vector3::Up());
    Quaternion to = Quaternion::AngleAxis(-10, Vector3::Up());
    to = {-to.x, -to.y, -to.z, -to.w};
    Channel c;
    c.path = ModelAsset::Path::Rotation;
    c.times = {0, 1};
    c.values = {from.x, from.y, from.z, from.w, to.x, to.y, to.z, to.w};
    const Quaternion half = ClipSampler::SampleRotation(c, 0.5f);
    const Vector3 forward = half * Vector3::Forward();
    EXPECT_NEAR(forward.x, 0, 1e-4f);
    EXPECT_NEAR(forward.z, 1, 1e-4f);
    const Quaternion quarter = ClipSampler::SampleRotation(c, 0.25f);
    const Quaternion expected = Quaternion::AngleAxis(5, Vector3::Up());
    EXPECT_NEAR(std::abs(quarter.x * expected.x + quarter.y * expected.y + quarter.z * expected.z +
                         quarter.w * expected.w),
                1, 1e-5f);
}

TEST(ClipSamplerTest, LoopsWrapAtTheirLengthAndOthersHoldTheirEnd) {
    ModelAsset::Clip clip;
    clip.channels.push_back(Translation({0, 2}, {0, 0, 0, 2, 0, 0}));
    const struct {
        double time;
        bool loop;
        double expected;
    } cases[] = {{0.5, true, 0.5},  {2.5, true, 0.5},  {7.0, true, 1.0},  {-0.5, true, 1.5},
                 {0.5, false, 0.5}, {2.5, false, 2.0}, {-1.0, false, 0.0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.time);
        EXPECT_NEAR(ClipSampler::ClipTime(clip, c.time, c.loop), c.expected, 1e-9);
    }
    std::vector<NodeTransform> nodes(2);
    nodes[1].translation = {5, 5, 5};
    ClipSampler::Apply(clip, 2.5, true, nodes);
    EXPECT_NEAR(nodes[0].translation.x, 0.5f, 1e-5f);
    EXPECT_EQ(nodes[1].translation, (Vector3{5, 5, 5}));  // not keyed: kept
    ClipSampler::Apply(clip, 2.5, false, nodes);
    EXPECT_NEAR(nodes[0].translation.x, 2.0f, 1e-5f);
}

}  // namespace
}  // namespace engine::test
