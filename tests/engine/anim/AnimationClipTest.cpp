/*
 * Checks how animation clips are built, sampled and read from JSON. A clip comes either from
 * parse, which returns null and fills an error string on bad input, or from code that chains keys
 * onto a track. Sampling then writes the transforms of the given object and of the children that
 * track paths name, so the tests build a small World and read the poses back from it.
 */
#include "engine/anim/AnimationClip.h"

#include <gtest/gtest.h>

#include <glm/gtc/epsilon.hpp>

#include "engine/core/World.h"

namespace {

using engine::AnimationClip;

bool near(const glm::vec3& a, const glm::vec3& b) {
    return glm::all(glm::epsilonEqual(a, b, 1e-3f));
}

TEST(AnimationClipTest, SamplesKeysLinearlyAndHoldsTheEnds) {
    std::string error;
    // No wrap or length is given, so the clip falls back to Once and takes its length from the
    // last key of its longest track: the euler keys end at 2 s, after position (1.5 s) and the Mag
    // scale (1 s).
    const auto clip = AnimationClip::parse(R"({
        "position": [{"time": 0.5, "value": [0, 0, 0]}, {"time": 1.5, "value": [10, 0, -4]}],
        "euler":    [{"time": 0, "value": [0, 0, 0]}, {"time": 2, "value": [0, 270, 0]}],
        "tracks": [{"path": "Mag", "scale": [{"time": 0, "value": [1, 1, 1]},
                                              {"time": 1, "value": [3, 1, 1]}]}]})",
                                           "fire", error);
    ASSERT_NE(clip, nullptr) << error;
    EXPECT_EQ(clip->name(), "fire");
    EXPECT_EQ(clip->wrap(), engine::WrapMode::Once);
    EXPECT_FLOAT_EQ(clip->length(), 2.0f);

    engine::World world;
    auto& gun = world.createObject("Gun");
    auto& mag = world.createObject("Mag", &gun);
    struct Row {
        float time;
        glm::vec3 position;
        float yaw;
        float magScaleX;
    };
    // Position has no key before 0.5 s, so it holds the first one. At 1.25 s it is 0.75 of the
    // way: x = 7.5, z = -3. Yaw runs at 135 degrees a second through the full 270, because euler
    // keys blend as plain angles and don't take the shorter turn. The row at 9 s is past the end
    // and holds the last keys.
    const Row rows[] = {
        {0.0f, {0, 0, 0}, 0.0f, 1.0f},     {0.5f, {0, 0, 0}, 67.5f, 2.0f},
        {1.0f, {5, 0, -2}, 135.0f, 3.0f},  {1.25f, {7.5f, 0, -3}, 168.75f, 3.0f},
        {2.0f, {10, 0, -4}, 270.0f, 3.0f}, {9.0f, {10, 0, -4}, 270.0f, 3.0f},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.time);
        clip->sample(gun, r.time);
        EXPECT_TRUE(near(gun.transform().localPosition(), r.position));
        EXPECT_NEAR(gun.transform().localEulerAngles().y, r.yaw, 1e-2f);
        EXPECT_NEAR(mag.transform().localScale().x, r.magScaleX, 1e-4f);
    }
}

// From 350 to 10 degrees the short way is 20 degrees through 0; blending the angles as numbers
// would give 180 halfway.
TEST(AnimationClipTest, QuaternionKeysTakeTheShortWay) {
    AnimationClip clip("turn");
    clip.track()
        .rotationKey(0.0f, engine::eulerToQuat({0, 350, 0}))
        .rotationKey(1.0f, engine::eulerToQuat({0, 10, 0}));
    engine::World world;
    auto& o = world.createObject("O");
    clip.sample(o, 0.5f);
    const float yaw = o.transform().localEulerAngles().y;
    // The halfway yaw is 0, but rounding may leave it a hair below, which reads back as almost
    // 360. Both sides are accepted.
    EXPECT_TRUE(yaw < 1e-2f || yaw > 360.0f - 1e-2f) << yaw;
}

TEST(AnimationClipTest, CodeBuiltKeysStayInTimeOrder) {
    AnimationClip clip("c", engine::WrapMode::Loop);
    // Keys are added last first, and asking for the same path again returns the existing track.
    // Time 1 now holds x = 2, so the midpoint is 1; the replaced key would have given 0.5.
    clip.track("Child").positionKey(1.0f, {1, 0, 0}).positionKey(0.0f, {0, 0, 0});
    clip.track("Child").positionKey(1.0f, {2, 0, 0});  // same time: replaces
    ASSERT_EQ(clip.tracks().size(), 1u);
    ASSERT_EQ(clip.tracks()[0].position.size(), 2u);
    EXPECT_TRUE(near(engine::sampleKeys(clip.tracks()[0].position, 0.5f), {1, 0, 0}));
    clip.setLength(4.0f);
    EXPECT_FLOAT_EQ(clip.length(), 4.0f);
}

TEST(AnimationClipTest, MalformedFilesNameWhatIsWrong) {
    struct Case {
        const char* json;
        const char* where;
    };
    // Most of these errors carry the JSON path of the offending element, with array indices from
    // 0. An unknown key such as the misspelt one is refused rather than ignored, and mixing euler
    // and rotation is refused even when they sit in different tracks.
    const Case cases[] = {
        {"[1, 2]", "/: expected an object"},
        {"{\"wrap\": \"pingpong\"}", "/wrap"},
        {"{\"length\": -1}", "/length"},
        {"{\"position\": [{\"time\": 0, \"value\": [1, 2]}]}", "/position/0/value"},
        {"{\"position\": [{\"time\": 1, \"value\": [0,0,0]}, {\"time\": 0.5, \"value\": [0,0,0]}]}",
         "/position/1/time"},
        {"{\"scale\": [{\"value\": [1,1,1]}]}", "/scale/0"},
        {"{\"tracks\": [{\"path\": \"A\", \"positon\": []}]}", "/tracks/0/positon"},
        {"{\"euler\": [], \"rotation\": []}", "not both"},
        {"{\"rotation\": [{\"time\": 0, \"value\": [0, 0, 0, 1]}], \"tracks\": [{\"euler\": []}]}",
         "not both"},
        {"{\"tracks\": {}}", "/tracks"},
        {"{oops", "not valid JSON"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        std::string error;
        EXPECT_EQ(AnimationClip::parse(c.json, "x", error), nullptr);
        EXPECT_NE(error.find(c.where), std::string::npos) << error;
    }
}

}  // namespace
