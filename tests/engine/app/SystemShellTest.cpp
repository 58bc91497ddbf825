// The system shell hands over web addresses only.

#include "engine/app/SystemShell.h"

#include <gtest/gtest.h>

namespace {

TEST(SystemShell, OpensWebAddressesOnly) {
    struct Case {
        const char* address;
        bool opened;
    };
    const Case cases[] = {
        {"https://example.com/store?id=game", true},
        {"http://example.com", true},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"/usr/bin/xterm", false},
        {"", false},
    };
    for (const Case& c : cases) {
        engine::SystemShell shell(engine::ShellBackend::Recording);
        EXPECT_EQ(shell.openAddress(c.address), c.opened) << c.address;
        EXPECT_EQ(shell.lastOpened(), c.opened ? c.address : "") << c.address;
    }
}

}  // namespace
