/*
 * Calls click() directly on a button in a small UI world, with no touches fed in. The first test
 * checks that the button, its own object and its parent must all permit a click before the handler
 * runs and a trace line appears. The second has one handler destroy the button while a later
 * listener is still waiting to be called.
 */
#include "engine/ui/Button.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UiTestSupport.h"
#include "engine/log/Trace.h"

namespace {

using Log = std::vector<std::string>;

TEST(Button, ClickRunsHandlersAndTracesOnlyWhenInteractableActiveAndEnabled) {
    const struct {
        const char* what;
        void (*change)(engine::Button&);
        bool clicks;
    } cases[] = {
        {"ready", [](engine::Button&) {}, true},
        {"not interactable", [](engine::Button& b) { b.interactable = false; }, false},
        {"disabled", [](engine::Button& b) { b.setEnabled(false); }, false},
        {"object inactive", [](engine::Button& b) { b.gameObject().setActive(false); }, false},
        {"parent inactive", [](engine::Button& b) { b.gameObject().parent()->setActive(false); },
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ui_test::UiWorld w;
        Log log;
        engine::Button& b = w.button(w.canvas("Canvas"), "Ok", {10, 10}, log);
        c.change(b);
        std::vector<std::string> trace;
        // The sink writes into the local trace by reference, so it is removed before the ASSERT
        // below, which returns from the test on failure and would leave the sink pointing at a
        // dead vector.
        const int sink = engine::trace::addSink([&](std::string_view l) { trace.emplace_back(l); });
        b.click();
        engine::trace::removeSink(sink);
        EXPECT_EQ(log.size(), c.clicks ? 1u : 0u);
        ASSERT_EQ(trace.size(), c.clicks ? 1u : 0u);
        if (c.clicks) {
            EXPECT_NE(trace[0].find(R"("event":"button")"), std::string::npos) << trace[0];
            EXPECT_NE(trace[0].find(R"("name":"Ok")"), std::string::npos) << trace[0];
        }
    }
}

TEST(Button, AHandlerThatDestroysTheButtonLetsTheRestRun) {
    ui_test::UiWorld w;
    Log log;
    engine::Button& b = w.button(w.canvas("Canvas"), "Once", {10, 10}, log);
    b.onClick.addListener([&] { w.world.destroy(b.gameObject()); });
    b.onClick.addListener([&] { log.push_back("after"); });
    b.click();
    EXPECT_EQ(log, (Log{"click:Once", "after"}));
    // The lookup by name comes after a step, once the destruction asked for in the handler has
    // taken effect.
    w.step();
    EXPECT_EQ(w.world.find("Once"), nullptr);
}

}  // namespace
