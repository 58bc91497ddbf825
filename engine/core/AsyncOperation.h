#pragma once
// Something that finishes over several frames (a background scene load, a download). Routines
// can wait for one with `co_await waitFor(op)`.

namespace engine {

class AsyncOperation {
public:
    virtual ~AsyncOperation() = default;
    // 0 to 1. A background scene load stops at 0.9 until its activation is allowed.
    virtual float progress() const = 0;
    virtual bool isDone() const = 0;
};

}  // namespace engine
