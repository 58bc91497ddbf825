#pragma once
// Owns the routines started by components and resumes them in the world's routine pass.

#include <memory>
#include <vector>

#include "engine/core/Routine.h"

namespace engine {

class Component;

class RoutineRunner {
public:
    RoutineRunner() = default;
    ~RoutineRunner();
    RoutineRunner(const RoutineRunner&) = delete;
    RoutineRunner& operator=(const RoutineRunner&) = delete;

    // Runs the first leg now; returns 0 when the routine finished within it.
    RoutineId start(Component& owner, Routine routine, double now, double realNow,
                    std::int64_t frame);
    void stop(RoutineId id);
    void stopAll(const Component& owner);
    void update(double now, double realNow, std::int64_t frame);
    std::size_t running() const;
    // Drops every routine at once (world teardown).
    void clear() { tasks_.clear(); }

private:
    bool ready(detail::RoutineTask& task, double now, double realNow, std::int64_t frame) const;
    void resume(detail::RoutineTask& task, double now, double realNow, std::int64_t frame);
    void collect();
    void onTaskEnded(detail::RoutineTask& task);

    std::vector<std::unique_ptr<detail::RoutineTask>> tasks_;
    RoutineId nextId_ = 1;
    int depth_ = 0;  // resumes in progress; frames are only freed outside them
};

}  // namespace engine
