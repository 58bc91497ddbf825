#pragma once
// For tests that need a window: they skip where there is no display, except under the
// gl.under-xvfb run, which sets BR_REQUIRE_DISPLAY so a missing display fails instead.

#include <cstdlib>

#include <gtest/gtest.h>

namespace test_support {

inline bool displayAvailable() {
    return std::getenv("DISPLAY") != nullptr || std::getenv("WAYLAND_DISPLAY") != nullptr;
}

inline bool displayRequired() {
    return std::getenv("BR_REQUIRE_DISPLAY") != nullptr;
}

}  // namespace test_support

// Use at the top of a Gl* test body.
#define BR_REQUIRE_DISPLAY_OR_SKIP()                                       \
    do {                                                                   \
        if (!::test_support::displayAvailable()) {                         \
            if (::test_support::displayRequired()) FAIL() << "no display"; \
            GTEST_SKIP() << "no display";                                  \
        }                                                                  \
    } while (0)
