// Methods reached by name: argument conversion, failures, inheritance, routines.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"

namespace {

using engine::Value;
using engine::World;

// Writes each call down as text, with the argument as it arrived, so a test sees both which method
// ran and what the conversion made of the value.
struct Target : engine::Component {
    std::vector<std::string> calls;
    int ticks = 0;

    // The strings are the names callers use, and they need not match the C++ ones: "Poke" leads to
    // poke(). Leave an entry out and the method cannot be called by name.
    static void describe(engine::TypeBuilder<Target>& t) {
        t.field("ticks", &Target::ticks)
            .method("Poke", &Target::poke)
            .method("SetSpeed", &Target::setSpeed)
            .method("SetCount", &Target::setCount)
            .method("Say", &Target::say)
            .method("Blink", &Target::blink);
    }
    void poke() { calls.push_back("Poke"); }
    void setSpeed(float v) { calls.push_back("SetSpeed(" + std::to_string(v) + ")"); }
    void setCount(int v) { calls.push_back("SetCount(" + std::to_string(v) + ")"); }
    void say(const std::string& s) { calls.push_back("Say(" + s + ")"); }
    // The part before the wait runs when the routine is started, the rest in a later frame. The
    // two lines let a test tell one from the other.
    engine::Routine blink() {
        calls.push_back("Blink.on");
        co_await engine::nextFrame();
        calls.push_back("Blink.off");
    }
};

// Declares nothing of its own but what it overrides; the rest comes from Target.
struct Special : Target {
    // Target's entries come in through base(), and the new "Poke" then takes the place of the
    // inherited one. The override works by registered name, since pokeHarder() is not a virtual of
    // Target.
    static void describe(engine::TypeBuilder<Special>& t) {
        t.base<Target>().method("Poke", &Special::pokeHarder);
    }
    void pokeHarder() { calls.push_back("PokeHarder"); }
};

TEST(CallMethod, ConvertsNumbersAndRejectsWhatDoesNotFit) {
    struct Row {
        const char* method;
        Value arg;
        bool ok;
        const char* call;    // recorded call, or empty
        const char* logged;  // part of the warning, or empty
    };
    // An int widens to float, so 3 arrives as 3.000000, and a float loses its fraction on the way
    // to int, so 7.9 becomes 7. Text is not turned into a number nor a number into text, and an
    // empty value is refused where an argument is needed.
    const Row rows[] = {
        {"Poke", {}, true, "Poke", ""},
        {"Poke", 3, true, "Poke", ""},  // an argument a method does not take is ignored
        {"SetSpeed", 1.5f, true, "SetSpeed(1.500000)", ""},
        {"SetSpeed", 3, true, "SetSpeed(3.000000)", ""},
        {"SetCount", 7.9f, true, "SetCount(7)", ""},
        {"Say", std::string("hi"), true, "Say(hi)", ""},
        {"SetSpeed", std::string("fast"), false, "", "SetSpeed"},
        {"SetSpeed", {}, false, "", "SetSpeed"},
        {"Say", 1, false, "", "Say"},
        {"NoSuchMethod", {}, false, "", "NoSuchMethod"},
    };
    for (const Row& row : rows) {
        World world;
        Target& t = world.createObject("T").addComponent<Target>();
        engine::log::Capture capture;
        EXPECT_EQ(engine::callMethod(t, row.method, row.arg), row.ok) << row.method;
        const std::vector<std::string> want =
            *row.call ? std::vector<std::string>{row.call} : std::vector<std::string>{};
        // A refused call must leave the list empty: the method may not run with some default in
        // place of the bad argument.
        EXPECT_EQ(t.calls, want) << row.method;
        if (*row.logged) {
            EXPECT_TRUE(capture.contains(row.logged, engine::log::Level::Warning)) << row.method;
        } else {
            EXPECT_FALSE(capture.contains("", engine::log::Level::Warning)) << capture.text();
        }
    }
}

TEST(CallMethod, DerivedClassesInheritAndOverrideBaseMethods) {
    World world;
    Special& s = world.createObject("S").addComponent<Special>();
    EXPECT_TRUE(engine::callMethod(s, "Poke"));
    EXPECT_TRUE(engine::callMethod(s, "SetCount", 2));
    EXPECT_EQ(s.calls, (std::vector<std::string>{"PokeHarder", "SetCount(2)"}));
    // Fields are inherited like methods: Special's own describe() does not mention "ticks".
    EXPECT_NE(s.type().findField("ticks"), nullptr);
}

TEST(CallMethod, AMethodReturningARoutineRunsAsOne) {
    World world;
    Target& t = world.createObject("T").addComponent<Target>();
    EXPECT_TRUE(engine::callMethod(t, "Blink"));
    // The first leg has already run when callMethod returns, and the routine then counts as
    // running until the next frame.
    EXPECT_EQ(t.calls, (std::vector<std::string>{"Blink.on"}));
    EXPECT_EQ(world.routines().running(), 1u);
    world.step(0.02f);
    EXPECT_EQ(t.calls, (std::vector<std::string>{"Blink.on", "Blink.off"}));
    t.calls.clear();
    t.invoke("Blink", 0.0f);  // timed calls start routines the same way
    // Two steps leave room for the timed call to fire and for the wait inside Blink to end.
    world.step(0.02f);
    world.step(0.02f);
    EXPECT_EQ(t.calls, (std::vector<std::string>{"Blink.on", "Blink.off"}));
}

TEST(ComponentRegistry, FindsTypesByTheirSceneName) {
    engine::ComponentRegistry registry;
    registry.add<Target>("CoreTestTarget");
    const engine::ComponentType* type = registry.find("CoreTestTarget");
    ASSERT_NE(type, nullptr);
    // Compared by address: the registry must hand out the one type object that of() gives, not a
    // second description of the same class.
    EXPECT_EQ(type, &engine::ComponentType::of<Target>());
    EXPECT_EQ(type->name(), "CoreTestTarget");
    EXPECT_EQ(registry.find("Missing"), nullptr);
    World world;
    engine::Component& made = world.createObject("T").addComponent(*type);
    EXPECT_NE(dynamic_cast<Target*>(&made), nullptr);
}

}  // namespace
