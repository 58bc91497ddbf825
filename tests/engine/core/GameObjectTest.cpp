// Named messages sent to an object, its ancestors or its subtree.

#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/log/Log.h"

namespace {

using engine::GameObject;
using engine::Value;
using engine::World;
using Lines = std::vector<std::string>;

// Writes "label.Method(argument)" to a log shared by all listeners of a tree, so one list shows
// both who was reached and in what order. The log is not owned and must outlive any message sent.
struct Listener : engine::Component {
    Listener(Lines& out, std::string label) : log(&out), name(std::move(label)) {}
    Lines* log;
    std::string name;

    // Messages are matched against the names registered here, so a handler has to be listed to be
    // reached by name.
    static void describe(engine::TypeBuilder<Listener>& t) {
        t.method("Hit", &Listener::hit)
            .method("Damage", &Listener::damage)
            .method("Heal", &Listener::heal);
    }
    void hit() { log->push_back(name + ".Hit"); }
    void damage(int amount) { log->push_back(name + ".Damage(" + std::to_string(amount) + ")"); }
    void heal(float amount) {
        // A stream prints 2.0f as "2" and 1.5f as "1.5", the forms the expected lines use;
        // std::to_string would give "2.000000".
        std::ostringstream s;
        s << name << ".Heal(" << amount << ")";
        log->push_back(s.str());
    }
};

// Root ─┬─ Mid ── Leaf
//       └─ Off (inactive) ── OffLeaf
// Mid carries a second, disabled listener: messages reach disabled components too.
struct MessageTree {
    // Members are initialized in declaration order: the world has to come before the objects made
    // in it, and each parent before its children.
    World world;
    Lines log;
    GameObject& root = world.createObject("Root");
    GameObject& mid = world.createObject("Mid", &root);
    GameObject& leaf = world.createObject("Leaf", &mid);
    GameObject& off = world.createObject("Off", &root);
    GameObject& offLeaf = world.createObject("OffLeaf", &off);

    MessageTree() {
        for (GameObject* o : {&root, &mid, &leaf, &off, &offLeaf}) {
            o->addComponent<Listener>(log, o->name());
        }
        // Added after the loop so that it sits behind the "Mid" listener; the expected lists rely
        // on Mid.Hit coming before Mid2.Hit.
        mid.addComponent<Listener>(log, "Mid2").setEnabled(false);
        off.setActive(false);
    }
};

TEST(Messages, ReachTheRightObjects) {
    enum class How { Send, Upwards, Broadcast };
    struct Row {
        How how;
        const char* from;
        const char* method;
        Value arg;
        Lines expected;
    };
    // Upwards starts with the sender itself and climbs to the root; Broadcast also starts with the
    // sender and goes down, parent before child. Components of one object answer in the order they
    // were added. A float given to an int parameter loses its fraction, so 2.75 arrives as 2.
    const Row rows[] = {
        {How::Send, "Mid", "Hit", {}, {"Mid.Hit", "Mid2.Hit"}},
        {How::Send, "Leaf", "Damage", 5, {"Leaf.Damage(5)"}},
        {How::Send, "Leaf", "Heal", 2, {"Leaf.Heal(2)"}},  // an int argument converts to float
        {How::Send, "Leaf", "Damage", 2.75f, {"Leaf.Damage(2)"}},
        {How::Upwards, "Leaf", "Hit", {}, {"Leaf.Hit", "Mid.Hit", "Mid2.Hit", "Root.Hit"}},
        {How::Broadcast, "Root", "Hit", {}, {"Root.Hit", "Mid.Hit", "Mid2.Hit", "Leaf.Hit"}},
        {How::Broadcast,
         "Mid",
         "Heal",
         1.5f,
         {"Mid.Heal(1.5)", "Mid2.Heal(1.5)", "Leaf.Heal(1.5)"}},
        // Inactive objects hear nothing, whoever sends.
        {How::Send, "Off", "Hit", {}, {}},
        {How::Broadcast, "Off", "Hit", {}, {}},
        {How::Upwards, "OffLeaf", "Hit", {}, {"Root.Hit"}},
        {How::Broadcast, "Root", "Nobody", {}, {}},
    };
    for (const Row& row : rows) {
        // A new tree for each row, so the log holds only that row's calls.
        MessageTree t;
        GameObject* from = t.world.find(row.from);
        if (from == nullptr) from = t.root.findDescendant(row.from);  // find skips inactive ones
        ASSERT_NE(from, nullptr) << row.from;
        // Starts before the message is sent, so that warnings logged during delivery are caught.
        engine::log::Capture capture;
        switch (row.how) {
            case How::Send:
                from->sendMessage(row.method, row.arg);
                break;
            case How::Upwards:
                from->sendMessageUpwards(row.method, row.arg);
                break;
            case How::Broadcast:
                from->broadcastMessage(row.method, row.arg);
                break;
        }
        EXPECT_EQ(t.log, row.expected) << row.from << " " << row.method;
        // Nobody handling a message is not an error.
        EXPECT_FALSE(capture.contains("", engine::log::Level::Warning)) << capture.text();
    }
}

struct Reparenter : engine::Component {
    std::function<void()> fn;
    static void describe(engine::TypeBuilder<Reparenter>& t) { t.method("Hit", &Reparenter::hit); }
    void hit() {
        // The function is taken out of the member before it is called, so it runs once only, even
        // if the call leads back here.
        if (fn) std::exchange(fn, nullptr)();
    }
};

TEST(Messages, HandlersMayChangeTheTreeBeingBroadcastTo) {
    MessageTree t;
    // Mid hears it, then deactivates Leaf below and adds a listener to itself.
    auto& r = t.mid.addComponent<Reparenter>();
    r.fn = [&] {
        t.leaf.setActive(false);
        t.mid.addComponent<Listener>(t.log, "Mid3");
    };
    t.root.broadcastMessage("Hit");
    // Mid3 joins an object whose components are still being walked and hears the same message.
    // Leaf is switched off before the walk gets to it, so it has no line.
    EXPECT_EQ(t.log, (Lines{"Root.Hit", "Mid.Hit", "Mid2.Hit", "Mid3.Hit"}));
}

}  // namespace
