#pragma once
// Shared fixtures for the core tests: a component that writes every callback it receives to a
// journal ("Name.onCreate"), with an optional action per callback so a test can change the
// world from inside a walk.

#include <algorithm>
#include <array>
#include <functional>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/World.h"

namespace core_test {

enum class Cb {
    Create,
    Enable,
    Start,
    FixedUpdate,
    Update,
    LateUpdate,
    Disable,
    Destroy,
    Focus,
    Count
};

inline const char* cbName(Cb cb) {
    static constexpr std::array<const char*, static_cast<std::size_t>(Cb::Count)> names{
        "onCreate",     "onEnable",  "onStart",   "onFixedUpdate",     "onUpdate",
        "onLateUpdate", "onDisable", "onDestroy", "onApplicationFocus"};
    return names[static_cast<std::size_t>(cb)];
}

class Journal {
public:
    void add(std::string line) { lines_.push_back(std::move(line)); }
    // Callbacks that fire every frame would drown the ones a test is about.
    void mute(std::initializer_list<Cb> cbs) {
        for (Cb cb : cbs)
            muted_[static_cast<std::size_t>(cb)] = true;
    }
    bool muted(Cb cb) const { return muted_[static_cast<std::size_t>(cb)]; }
    // Everything recorded since the last take.
    std::vector<std::string> take() { return std::exchange(lines_, {}); }
    const std::vector<std::string>& lines() const { return lines_; }
    int count(const std::string& line) const {
        return static_cast<int>(std::count(lines_.begin(), lines_.end(), line));
    }
    // Position of the first `line`, or -1.
    int indexOf(const std::string& line) const {
        auto it = std::find(lines_.begin(), lines_.end(), line);
        return it == lines_.end() ? -1 : static_cast<int>(it - lines_.begin());
    }

private:
    std::vector<std::string> lines_;
    std::array<bool, static_cast<std::size_t>(Cb::Count)> muted_{};
};

struct Recorder : engine::Component {
    Recorder(Journal& out, std::string label) : journal(&out), name(std::move(label)) {}

    Journal* journal;
    std::string name;
    std::array<std::function<void()>, static_cast<std::size_t>(Cb::Count)> actions;

    // Runs `fn` every time `cb` is delivered, after recording it.
    void on(Cb cb, std::function<void()> fn) {
        actions[static_cast<std::size_t>(cb)] = std::move(fn);
    }

    void onCreate() override { record(Cb::Create); }
    void onEnable() override { record(Cb::Enable); }
    void onStart() override { record(Cb::Start); }
    void onFixedUpdate() override { record(Cb::FixedUpdate); }
    void onUpdate() override { record(Cb::Update); }
    void onLateUpdate() override { record(Cb::LateUpdate); }
    void onDisable() override { record(Cb::Disable); }
    void onDestroy() override { record(Cb::Destroy); }
    void onApplicationFocus(bool focused) override {
        if (!journal->muted(Cb::Focus)) {
            journal->add(name + ".onApplicationFocus(" + (focused ? "true" : "false") + ")");
        }
        run(Cb::Focus);
    }

private:
    void record(Cb cb) {
        if (!journal->muted(cb)) journal->add(name + "." + cbName(cb));
        run(cb);
    }
    void run(Cb cb) {
        // Copied: the action may replace itself.
        if (auto fn = actions[static_cast<std::size_t>(cb)]) fn();
    }
};

// An object with one recorder of the same name.
inline Recorder& recordedObject(engine::World& world, Journal& journal, const std::string& name,
                                engine::GameObject* parent = nullptr) {
    return world.createObject(name, parent).addComponent<Recorder>(journal, name);
}

using Lines = std::vector<std::string>;

}  // namespace core_test
