#pragma once
// Routines: C++20 coroutines that run in steps across frames, in scaled time.
//
//     engine::Routine Door::openLater(float delay) {
//         co_await engine::wait(delay);           // scaled seconds
//         co_await engine::nextFrame();
//         co_await engine::waitUntil([this] { return ready; });
//         co_await slide();                       // another Routine, run to its end
//     }
//     startRoutine(openLater(2.0f));
//
// A routine belongs to the component that started it: it stops when that component's object is
// deactivated and is dropped when the component is destroyed. Only the world resumes routines,
// once per frame in the routine pass (see Lifecycle.h).

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <utility>

#include "engine/core/AsyncOperation.h"

namespace engine {

using RoutineId = std::uint32_t;

namespace detail {

// What a suspended routine waits for. The runner checks it once per routine pass.
struct RoutineWait {
    enum class Kind { Ready, NextFrame, Seconds, Realtime, Until, While, Operation };
    Kind kind = Kind::Ready;
    double duration = 0.0;  // Seconds/Realtime, turned into `until` at suspension
    double until = 0.0;
    std::int64_t frame = 0;  // frame of suspension
    std::function<bool()> predicate;
    std::shared_ptr<AsyncOperation> operation;
    bool fresh = false;  // set by an awaiter, consumed by the runner
};

struct RoutineTask;

}  // namespace detail

class Routine {
public:
    struct promise_type {  // NOLINT(readability-identifier-naming): the language's name
        detail::RoutineTask* task = nullptr;
        std::coroutine_handle<> continuation;

        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept;
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        // A routine that throws is a programming error, not a data error.
        void unhandled_exception() { std::terminate(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            reset();
            handle_ = std::exchange(other.handle_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { reset(); }

    bool valid() const { return static_cast<bool>(handle_); }
    bool done() const { return !handle_ || handle_.done(); }

    // Awaiting a routine inside another runs it to its end as part of the same task.
    bool await_ready() const noexcept { return done(); }
    std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> parent) noexcept;
    void await_resume() const noexcept {}

private:
    friend class RoutineRunner;
    explicit Routine(Handle h) : handle_(h) {}
    void reset() {
        if (handle_) handle_.destroy();
        handle_ = {};
    }
    Handle handle_;
};

namespace detail {

struct RoutineTask {
    RoutineId id = 0;
    std::uint32_t ownerSlot = 0;
    std::uint32_t ownerGeneration = 0;
    Routine root;
    std::coroutine_handle<> leaf;
    RoutineWait wait;
    bool stopped = false;
};

// Awaiter base: records what the routine waits for on its task, then suspends.
struct WaitAwaiter {
    RoutineWait wait;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<Routine::promise_type> h) noexcept {
        RoutineTask* task = h.promise().task;
        task->wait = std::move(wait);
        task->wait.fresh = true;
    }
    void await_resume() const noexcept {}
};

}  // namespace detail

// Resume after `seconds` of scaled time (a time scale of 0 holds it).
inline detail::WaitAwaiter wait(double seconds) {
    detail::WaitAwaiter a;
    a.wait.kind = detail::RoutineWait::Kind::Seconds;
    a.wait.duration = seconds;
    return a;
}
// Resume after `seconds` of real time, whatever the time scale.
inline detail::WaitAwaiter waitRealtime(double seconds) {
    detail::WaitAwaiter a;
    a.wait.kind = detail::RoutineWait::Kind::Realtime;
    a.wait.duration = seconds;
    return a;
}
// Resume in the routine pass of the next frame.
inline detail::WaitAwaiter nextFrame() {
    detail::WaitAwaiter a;
    a.wait.kind = detail::RoutineWait::Kind::NextFrame;
    return a;
}
// Resume in the first routine pass (from the next frame on) in which `predicate` is true.
inline detail::WaitAwaiter waitUntil(std::function<bool()> predicate) {
    detail::WaitAwaiter a;
    a.wait.kind = detail::RoutineWait::Kind::Until;
    a.wait.predicate = std::move(predicate);
    return a;
}
inline detail::WaitAwaiter waitWhile(std::function<bool()> predicate) {
    detail::WaitAwaiter a;
    a.wait.kind = detail::RoutineWait::Kind::While;
    a.wait.predicate = std::move(predicate);
    return a;
}
// Resume once `operation` reports done (an empty operation resumes at the next pass).
inline detail::WaitAwaiter waitFor(std::shared_ptr<AsyncOperation> operation) {
    detail::WaitAwaiter a;
    a.wait.kind = detail::RoutineWait::Kind::Operation;
    a.wait.operation = std::move(operation);
    return a;
}

}  // namespace engine
