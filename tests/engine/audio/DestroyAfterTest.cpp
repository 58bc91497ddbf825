// Objects that clean up after themselves: after a time, after their sound, whichever first.

#include "engine/audio/DestroyAfter.h"

#include <gtest/gtest.h>

#include "engine/audio/Audio.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/World.h"
#include "tests/engine/audio/AudioTestSupport.h"

namespace {

TEST(DestroyAfter, GoesAfterItsTimeOrWhenItsSoundHasEnded) {
    const struct {
        const char* name;
        // Zero sets no time limit: the "after its sound" row has 0 here, yet its object must still
        // exist at 0.55 s.
        float seconds;
        bool afterSound;
        double soundSeconds;  // 0: no source
        double stillThere, gone;
    } cases[] = {
        {"a time only", 1.0f, false, 0.0, 0.95, 1.05},
        {"a time, the sound playing on", 0.5f, false, 2.0, 0.45, 0.55},
        {"after its sound", 0.0f, true, 0.6, 0.55, 0.7},
        {"the time comes first", 0.3f, true, 2.0, 0.25, 0.35},
        {"after a sound it does not have", 0.0f, true, 0.0, 0.0, 0.05},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        engine::World world;
        engine::Audio::install(world, engine::AudioBackend::Silent);
        // Created detached so that the clip, the time and the flag are all set before the object
        // joins the world.
        engine::GameObject& o = world.createDetached("Effect");
        if (c.soundSeconds > 0.0)
            o.addComponent<engine::AudioSource>().setClip(audio_test::toneClip(c.soundSeconds));
        auto& d = o.addComponent<engine::DestroyAfter>();
        d.seconds = c.seconds;
        d.afterSound = c.afterSound;
        world.attach(o);
        double t = 0.0;
        auto runTo = [&](double until) {
            // The margin absorbs rounding in the summed steps. Reaching 0.55 takes 33 steps of
            // 1/60, and a sum a hair below 0.55 would otherwise cost a 34th.
            while (t < until - 1e-9) {
                world.step(1.0f / 60.0f);
                t += 1.0 / 60.0;
            }
        };
        if (c.stillThere > 0.0) {
            runTo(c.stillThere);
            EXPECT_NE(world.find("Effect"), nullptr);
        }
        // Time carries on from the first check, so the end must fall between the two bounds, for
        // example after 0.95 s and by 1.05 s.
        runTo(c.gone);
        EXPECT_EQ(world.find("Effect"), nullptr);
    }
}

}  // namespace
