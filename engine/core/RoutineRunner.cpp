/*
 * Drives coroutines as tasks: start runs a routine to its first wait, update resumes those whose
 * wait is over, and collect frees the ended ones. A task keeps its outermost routine in root and
 * the innermost one in leaf; awaiting another Routine moves leaf down, and the end of that routine
 * moves it back up. Stopping only sets a flag, because a routine may stop itself while its frame
 * is executing, and depth_ holds back the freeing until no resume is in progress.
 */
#include "engine/core/RoutineRunner.h"

#include <algorithm>

#include "engine/core/Component.h"

namespace engine {

// A nested routine hands control straight to its parent, which goes on within the same resume. The
// outermost one has no continuation, so the no-op handle returns control to RoutineRunner::resume,
// which then finds root done.
std::coroutine_handle<> Routine::promise_type::FinalAwaiter::await_suspend(
    std::coroutine_handle<promise_type> h) noexcept {
    promise_type& p = h.promise();
    if (p.continuation) {
        p.task->leaf = p.continuation;
        return p.continuation;
    }
    return std::noop_coroutine();
}

std::coroutine_handle<> Routine::await_suspend(
    std::coroutine_handle<promise_type> parent) noexcept {
    promise_type& child = handle_.promise();
    // Sharing the task lets a wait inside the child record itself where the runner looks.
    // Returning the child's handle below starts it at once, without a frame between.
    child.task = parent.promise().task;
    child.continuation = parent;
    child.task->leaf = handle_;
    return handle_;
}

RoutineRunner::~RoutineRunner() {
    tasks_.clear();
}

RoutineId RoutineRunner::start(Component& owner, Routine routine, double now, double realNow,
                               std::int64_t frame) {
    if (!routine.valid() || routine.done()) return 0;
    auto task = std::make_unique<detail::RoutineTask>();
    task->id = nextId_++;
    // 0 is what start returns for a routine that is no longer running, so the counter skips it on
    // wrapping.
    if (nextId_ == 0) nextId_ = 1;
    task->ownerSlot = owner.handleSlot();
    task->ownerGeneration = owner.handleGeneration();
    task->root = std::move(routine);
    task->root.handle_.promise().task = task.get();
    task->leaf = task->root.handle_;
    // Stays valid if the first leg starts more routines: tasks_ may reallocate, but the task has
    // its own heap block.
    detail::RoutineTask& t = *task;
    tasks_.push_back(std::move(task));
    // Counted before the first leg, since that leg may finish and make onTaskEnded subtract it
    // again.
    owner.routines_++;
    resume(t, now, realNow, frame);
    const RoutineId id = t.stopped ? 0 : t.id;
    collect();
    return id;
}

// The flag makes a second call harmless, so routines_ drops once per task. The owner is looked up
// by handle because it may already be gone.
void RoutineRunner::onTaskEnded(detail::RoutineTask& task) {
    if (task.stopped) return;
    task.stopped = true;
    if (auto* owner =
            static_cast<Component*>(detail::resolveHandle(task.ownerSlot, task.ownerGeneration))) {
        owner->routines_--;
    }
}

void RoutineRunner::stop(RoutineId id) {
    for (auto& t : tasks_) {
        if (t->id == id) onTaskEnded(*t);
    }
    collect();
}

void RoutineRunner::stopAll(const Component& owner) {
    for (auto& t : tasks_) {
        if (t->ownerSlot == owner.handleSlot() && t->ownerGeneration == owner.handleGeneration()) {
            onTaskEnded(*t);
        }
    }
    collect();
}

bool RoutineRunner::ready(detail::RoutineTask& task, double now, double realNow,
                          std::int64_t frame) const {
    using Kind = detail::RoutineWait::Kind;
    const detail::RoutineWait& w = task.wait;
    if (w.kind == Kind::Ready) return true;
    // Nothing a routine waits for can end in the frame it started waiting.
    if (frame <= w.frame) return false;
    switch (w.kind) {
        case Kind::Ready:
        case Kind::NextFrame:
            return true;
        case Kind::Seconds:
            return now >= w.until;
        case Kind::Realtime:
            return realNow >= w.until;
        // With no predicate, Until goes on waiting, whereas While ends at the next frame.
        case Kind::Until:
            return w.predicate && w.predicate();
        case Kind::While:
            return !(w.predicate && w.predicate());
        case Kind::Operation:
            return !w.operation || w.operation->isDone();
    }
    return true;
}

void RoutineRunner::resume(detail::RoutineTask& task, double now, double realNow,
                           std::int64_t frame) {
    using Kind = detail::RoutineWait::Kind;
    // Reset first, so that fresh afterwards shows whether this leg set a new wait; a kind left at
    // Ready resumes in the next pass.
    task.wait = {};
    ++depth_;
    task.leaf.resume();
    --depth_;
    if (task.stopped) return;
    if (task.root.done()) {
        onTaskEnded(task);
        return;
    }
    detail::RoutineWait& w = task.wait;
    if (w.fresh) {
        w.fresh = false;
        w.frame = frame;
        // Example: wait(0.5) in frame 7 at now 10.0 gives until 10.5; ready refuses frame 7, then
        // passes in the first later frame whose now is at least 10.5.
        if (w.kind == Kind::Seconds) w.until = now + w.duration;
        if (w.kind == Kind::Realtime) w.until = realNow + w.duration;
    }
}

void RoutineRunner::update(double now, double realNow, std::int64_t frame) {
    // Routines started during this pass have run their first leg already; they wait for the next.
    const std::size_t n = tasks_.size();
    // Goes by index because a resumed routine can append to tasks_, which would invalidate
    // iterators.
    for (std::size_t i = 0; i < n; ++i) {
        detail::RoutineTask& t = *tasks_[i];
        if (t.stopped) continue;
        if (detail::resolveHandle(t.ownerSlot, t.ownerGeneration) == nullptr) {
            onTaskEnded(t);
            continue;
        }
        if (ready(t, now, realNow, frame)) resume(t, now, realNow, frame);
    }
    collect();
}

void RoutineRunner::collect() {
    if (depth_ > 0) return;
    // Frames are destroyed here, never while one of them is executing.
    std::erase_if(tasks_, [](const std::unique_ptr<detail::RoutineTask>& t) { return t->stopped; });
}

std::size_t RoutineRunner::running() const {
    return static_cast<std::size_t>(
        std::count_if(tasks_.begin(), tasks_.end(), [](const auto& t) { return !t->stopped; }));
}

}  // namespace engine
