#pragma once
// Counts heap allocations made by this process, so benchmarks can report allocations per
// iteration ("no allocation per frame" goals). The counter covers every operator new.

#include <cstdint>

namespace bench {

std::uint64_t allocationCount();

// Allocations made since construction.
class AllocScope {
public:
    AllocScope() : start_(allocationCount()) {}
    std::uint64_t count() const { return allocationCount() - start_; }

private:
    std::uint64_t start_;
};

}  // namespace bench
