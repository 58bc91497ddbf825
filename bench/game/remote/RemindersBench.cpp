// What leaving the game costs: the 101 reminders of a focus loss, recorded in a real store on
// disk (one write at the end of the frame), and the cancel on the way back. It happens while
// the window loses focus, so the goal is to stay well inside one 16 ms frame.

#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>

#include <benchmark/benchmark.h>

#include "app/WorldSetup.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/notify/Notifications.h"
#include "engine/prefs/SqlitePrefs.h"
#include "engine/script/Script.h"
#include "game/remote/OrvenNotifications.h"

namespace {

void BM_FocusLossAndReturn(benchmark::State& state) {
    char pattern[] = "/tmp/br-reminders-bench-XXXXXX";
    if (mkdtemp(pattern) == nullptr) throw std::runtime_error("mkdtemp failed");
    const std::string dir = pattern;
    {
        engine::World world;
        app::installServices(world, {.prefs = engine::SqlitePrefs::open(dir + "/prefs.sqlite"),
                                     .clock = engine::ClockSource::Test});
        auto& reminders =
            world.createObject("OrvenNotifications").addComponent<game::OrvenNotifications>();
        reminders.notifString = {"Your daily coins are waiting. Come and collect them!",
                                 "The viruses are back in their bottles. Break them all!",
                                 "A new level is waiting for you. Can you beat the clock?"};
        reminders.productName = "Bottle Range";
        world.step(engine::kScriptFrameTime);
        for (auto _ : state) {
            world.setFocus(false);
            world.step(engine::kScriptFrameTime);  // the record is written at the frame's end
            world.setFocus(true);
            world.step(engine::kScriptFrameTime);
        }
        benchmark::DoNotOptimize(engine::Notifications::find(world)->pending().size());
    }
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
}
BENCHMARK(BM_FocusLossAndReturn)->Unit(benchmark::kMillisecond);

}  // namespace
