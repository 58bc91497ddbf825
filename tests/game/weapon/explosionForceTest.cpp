// The grenade's blast: bodies within its radius are pushed away and everything there is
// damaged, nothing beyond; its sound never repeats the last one; it is gone after waitTime. A
// thrown grenade takes one of the player's and bursts into the blast when its fuse is out.

#include "game/weapon/explosionForce.h"

#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "game/weapon/GrenadeFuse.h"
#include "game/weapon/GrenadeThrower.h"
#include "tests/game/weapon/WeaponTestSupport.h"

namespace {

// Registering Damage by name lets a call by name reach it. The amount is ignored, so the tests
// check how often an object is hit, not how hard.
struct DamageCount : engine::Component {
    int hits = 0;
    void Damage(float) { ++hits; }
    static void describe(engine::TypeBuilder<DamageCount>& t) {
        t.method("Damage", &DamageCount::Damage);
    }
};

struct Blast : weapon_test::WeaponWorld {
    engine::GameObject& crate(const std::string& name, glm::vec3 at, bool rigid) {
        engine::GameObject& o = world.createObject(name);
        o.transform().setPosition(at);
        o.addComponent<engine::BoxCollider>().setSize({0.5f, 0.5f, 0.5f});
        o.addComponent<DamageCount>();
        // Without gravity a body moves only when something pushes it; otherwise the far crate
        // would be falling and its velocity could not equal zero exactly.
        if (rigid) o.addComponent<engine::Rigidbody>().setUseGravity(false);
        return o;
    }

    // An explosion object set up like the shipped one, detached so it can be copied.
    engine::GameObject& explosionTemplate() {
        engine::GameObject& t = world.createDetached("Explosion");
        auto& source = t.addComponent<engine::AudioSource>();
        // The source must not start by itself, so that a playing source shows the blast started
        // it.
        source.setPlayOnAwake(false);
        auto& blast = t.addComponent<game::explosionForce>();
        blast.myaudio = &source;
        blast.waitTime = 2.0f;
        blast.explodeSounds = {weapon_test::sound("a", 0.5), weapon_test::sound("b", 0.5),
                               weapon_test::sound("c", 0.5)};
        return t;
    }
};

TEST(explosionForce, PushesAndDamagesWithinItsRadiusOnlyAndGoesAfterItsWait) {
    Blast b;
    engine::GameObject& near = b.crate("Near", {2, 0, 0}, true);
    // Without a Rigidbody the wall cannot be pushed, which shows that damage needs only a
    // collider. At 3 m it is hit and the far crate at 8 m is not, so the radius is bracketed, not
    // pinned.
    engine::GameObject& wall = b.crate("Wall", {0, 0, -3}, false);
    engine::GameObject& far = b.crate("Far", {8, 0, 0}, true);
    b.step();
    engine::GameObject& blast =
        b.world.instantiate(b.explosionTemplate(), {0, 0, 0}, glm::quat(1, 0, 0, 0));
    b.step(3);
    EXPECT_GT(near.getComponent<engine::Rigidbody>()->velocity().x, 0.5f);
    EXPECT_EQ(far.getComponent<engine::Rigidbody>()->velocity(), glm::vec3(0.0f));
    // Three frames have passed, so exactly one hit also means the blast does not damage again on
    // each frame it lives.
    EXPECT_EQ(near.getComponent<DamageCount>()->hits, 1);
    EXPECT_EQ(wall.getComponent<DamageCount>()->hits, 1);
    EXPECT_EQ(far.getComponent<DamageCount>()->hits, 0);
    EXPECT_TRUE(blast.getComponent<engine::AudioSource>()->isPlaying());
    // With the three frames above this makes 123 frames, 2.05 s, just past the waitTime of 2 s.
    b.seconds(2.0);
    // The template has the same name but is detached, so the search does not find it.
    EXPECT_EQ(b.world.find("Explosion"), nullptr);
}

TEST(explosionForce, BlastsCopiedFromOneTemplateNeverPlayTheSameSoundTwiceInARow) {
    Blast b;
    engine::GameObject& t = b.explosionTemplate();
    std::string last;
    std::set<std::string> heard;
    for (int i = 0; i < 12; ++i) {
        // Each blast is a new copy destroyed after one frame, so the last sound has to be
        // remembered outside the copy.
        engine::GameObject& blast = b.world.instantiate(t, {0, 0, 0}, glm::quat(1, 0, 0, 0));
        b.step();
        const std::string played = blast.getComponent<engine::AudioSource>()->clip().path;
        EXPECT_NE(played, last) << "blast " << i;
        last = played;
        heard.insert(played);
        b.world.destroy(blast);
    }
    // Alternating between two sounds would also pass the check in the loop; this one needs all
    // three to be heard.
    EXPECT_EQ(heard.size(), 3u);
}

TEST(GrenadeThrower, AThrowTakesAGrenadeAndItBurstsWhenItsFuseIsOut) {
    weapon_test::GunRig r;
    engine::GameObject& blastTemplate = r.world.createDetached("Blast");
    // This blast has no explosionForce to remove it, so it can still be found at the end of the
    // test.
    blastTemplate.addComponent<engine::AudioSource>().setPlayOnAwake(false);
    engine::GameObject& grenadeTemplate = r.world.createDetached("Grenade");
    grenadeTemplate.addComponent<engine::SphereCollider>().setRadius(0.04f);
    grenadeTemplate.addComponent<engine::Rigidbody>();
    auto& fuse = grenadeTemplate.addComponent<game::GrenadeFuse>();
    fuse.fuse = 1.0f;
    fuse.explosion = &blastTemplate;

    engine::GameObject& hand = r.world.createObject("Thrower");
    auto& thrower = hand.addComponent<game::GrenadeThrower>();
    thrower.grenade = &grenadeTemplate;
    r.step();              // the selector starts and hands out its grenades
    thrower.throwstuff();  // no clip: the hand opens at once
    r.step();
    EXPECT_EQ(r.selector.grenade, 9);
    engine::GameObject* live = r.world.find("Grenade");
    ASSERT_NE(live, nullptr);
    r.step(5);
    // The hand stands unturned at the origin, so forward is +z.
    EXPECT_GT(live->transform().position().z, 0.5f) << "thrown forward";
    // 1 + 5 + 60 frames since the throw are 1.1 s, past the 1 s fuse.
    r.seconds(1.0);
    EXPECT_EQ(r.world.find("Grenade"), nullptr);
    EXPECT_NE(r.world.find("Blast"), nullptr);

    // The first grenade is already gone, so one found after this throw could only be new.
    r.selector.grenade = 0;
    thrower.throwstuff();
    r.step();
    EXPECT_EQ(r.world.find("Grenade"), nullptr) << "none left to throw";
}

}  // namespace
