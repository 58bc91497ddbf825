#include "app/App.h"

#include <chrono>
#include <csignal>
#include <cstddef>
#include <cstdio>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <sstream>

#include "app/AutoplayReport.h"
#include "app/AutoplayRun.h"
#include "app/FrameStats.h"
#include "app/HouseAdverts.h"
#include "app/NotificationDelivery.h"
#include "app/Options.h"
#include "app/Product.h"
#include "app/Registration.h"
#include "app/RemoteSetup.h"
#include "app/StoreOpen.h"
#include "app/WorldSetup.h"
#include "engine/ads/HouseAds.h"
#include "engine/audio/Audio.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/log/Log.h"
#include "engine/log/Trace.h"
#include "engine/notify/Notifications.h"
#include "engine/platform/FrameLoop.h"
#include "engine/platform/FramePump.h"
#include "engine/platform/Window.h"
#include "engine/prefs/MemoryPrefs.h"
#include "engine/prefs/PrefsPath.h"
#include "engine/prefs/SavedPrefs.h"
#include "engine/render/DrawCounter.h"
#include "engine/render/OverlayRenderer.h"
#include "engine/render/Renderer.h"
#include "engine/scene/SceneManager.h"
#include "engine/script/Script.h"
#include "engine/script/ScriptRunner.h"
#include "engine/text/Languages.h"
#include "game/RunValues.h"
#include "game/level/AutoplayBot.h"
#include "game/level/GameManager.h"
#include "game/state/GameEnumsManager.h"
#include "game/state/MotionChoice.h"
#include "game/state/PlayerSettings.h"
#include "game/state/Scenes.h"
#include "game/state/SoundChoice.h"

#ifndef BR_VERSION
#define BR_VERSION "0.0.0"
#endif
#ifndef BR_ASSET_DIR
#define BR_ASSET_DIR "assets"
#endif
// The pictures and sounds the build generates from the authored ones.
#ifndef BR_BUILT_ASSET_DIR
#define BR_BUILT_ASSET_DIR "build/assets"
#endif

namespace app {

namespace {

// Searched first to last: the added folders, the last given first, then the authored content and
// what the build generated from it.
engine::AssetFolders assetFolders(const Options& options) {
    engine::AssetFolders folders(options.addedAssets.rbegin(), options.addedAssets.rend());
    folders.push_back(options.assets ? *options.assets : BR_ASSET_DIR);
    folders.emplace_back(BR_BUILT_ASSET_DIR);
    return folders;
}

constexpr int kExitOk = 0;
constexpr int kExitStartup = 2;
constexpr int kExitStoreInUse = 3;  // another running game holds the store

volatile std::sig_atomic_t gStopRequested = 0;
extern "C" void onStopSignal(int) {
    gStopRequested = 1;
}

// Closes the trace file however the run ends, so its last lines are on disk.
struct TraceFile {
    bool open = false;
    ~TraceFile() {
        if (open) engine::trace::closeFile();
    }
};

// --verbose lasts for one run only, so a later run in the same process starts quiet again.
struct VerboseConsole {
    explicit VerboseConsole(bool verbose) : on(verbose) {
        if (on) engine::log::setConsoleLevel(engine::log::Level::Debug);
    }
    ~VerboseConsole() {
        if (on) engine::log::setConsoleLevel(engine::log::Level::Warning);
    }
    VerboseConsole(const VerboseConsole&) = delete;
    VerboseConsole& operator=(const VerboseConsole&) = delete;
    bool on;
};

// Ctrl-C ends the frame loop cleanly while it runs; afterwards the caller's handlers apply again.
struct StopSignals {
    using Handler = void (*)(int);
    Handler previousInt, previousTerm;
    StopSignals() {
        gStopRequested = 0;
        previousInt = std::signal(SIGINT, onStopSignal);
        previousTerm = std::signal(SIGTERM, onStopSignal);
    }
    ~StopSignals() {
        std::signal(SIGINT, previousInt == SIG_ERR ? SIG_DFL : previousInt);
        std::signal(SIGTERM, previousTerm == SIG_ERR ? SIG_DFL : previousTerm);
    }
    StopSignals(const StopSignals&) = delete;
    StopSignals& operator=(const StopSignals&) = delete;
};

std::optional<engine::Script> readScript(const std::string& path, std::ostream& err) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        err << "bottle-range: cannot read script '" << path << "'\n";
        return std::nullopt;
    }
    std::ostringstream text;
    text << in.rdbuf();
    std::string error;
    auto script = engine::parseScript(text.str(), path, error);
    if (!script) err << error << "\n";
    return script;
}

// What a run keeps for as long as it plays: on the page the frames come after runMain has
// returned, so none of it may live on runMain's stack. Members go in reverse order, as the
// locals they replace did: the world before the window whose GL context it uses.
struct Session {
    explicit Session(Options opts) : options(std::move(opts)), verbose(options.verbose) {}
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;
    const Options options;
    const VerboseConsole verbose;
    TraceFile traceFile;
    std::unique_ptr<engine::Window> window;
    std::optional<engine::World> world;
    LevelWatch demoLevel;
    FrameStats stats;
};

// The windowed frame loop's own state, held with the session for the same reason.
struct WindowedRun {
    std::shared_ptr<Session> session;
    std::unique_ptr<engine::Renderer> renderer;
    std::unique_ptr<engine::OverlayRenderer> overlayRenderer;
    // An advert covers the frozen frame, drawn fresh each frame under it.
    engine::Overlay overlay;
    std::optional<engine::FrameLoop> loop;
    bool saved = true;
    std::string saveError;
    long long i = 0;
};

// The windowed frame loop, until `running` says stop or the player closes the window; with
// --screenshot the last frame is also written to a file. `report` runs after the last frame and
// gives the run's status, which is returned here on the desktop; on the page this returns at
// once and the status is only logged.
int runWindowed(const std::shared_ptr<Session>& session,
                const std::function<bool(long long)>& running,
                std::chrono::steady_clock::time_point started, bool withStats,
                std::function<int()> report, std::ostream& err) {
    auto run = std::make_shared<WindowedRun>();
    run->session = session;
    engine::World& world = *session->world;
    engine::Window& window = *session->window;
    const Options& options = session->options;
    std::string error;
    run->renderer = engine::Renderer::create(world, error);
    if (!run->renderer) {
        err << "bottle-range: cannot draw in this window: " << error << "\n";
        return kExitStartup;
    }
    run->overlayRenderer = engine::OverlayRenderer::create(error);
    if (!run->overlayRenderer) {
        err << "bottle-range: cannot draw in this window: " << error << "\n";
        return kExitStartup;
    }
    // The loop's functions belong to `run`, so they hold it by a plain pointer.
    WindowedRun* r = run.get();
    engine::FrameLoop& loop = run->loop.emplace(world, window, [r, &world](glm::ivec2 size) {
        r->renderer->drawFrame(size);
        const engine::Ads* ads = engine::Ads::find(world);
        if (ads == nullptr || !ads->isShowing()) return;
        r->overlay.clear();
        ads->drawShown(size, r->overlay);
        r->overlayRenderer->draw(r->overlay, size);
    });
    // Adverts are what covers the game; the game's sounds hold while one is up.
    loop.setCover([&world]() -> engine::Cover* { return engine::Ads::find(world); },
                  [&world](bool covered) {
                      if (engine::Audio* audio = engine::Audio::find(world)) {
                          audio->setSuspended(covered);
                      }
                  });
    run->saved = !options.screenshot;
    const long long last = options.frames ? *options.frames : 1;
    if (options.screenshot) loop.setFixedFrameTime(engine::kScriptFrameTime);
    FrameStats* stats = withStats ? &session->stats : nullptr;
    if (options.screenshot || stats != nullptr) {
        loop.setBeforePresent([r, stats, last, &window, &options] {
            if (stats != nullptr) {
                // The frame's drawing is done when the driver has done it, not when it was asked.
                r->renderer->finish();
                stats->end(engine::draw_counter::count());
            }
            if (options.screenshot && r->i + 1 == last)
                r->saved = window.saveScreenshot(*options.screenshot, r->saveError);
        });
    }
    const auto frame = [run, running, stats, started] {
        WindowedRun& w = *run;
        if (!running(w.i)) return false;
        if (stats != nullptr) stats->begin(engine::draw_counter::count());
        if (!w.loop->frame()) return false;
        if (w.i == 0) {
            // How long a player waits for the first picture; --verbose shows it.
            const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                std::chrono::steady_clock::now() - started);
            engine::log::info("first frame presented " + std::to_string(ms.count()) +
                              " ms after start");
        }
        ++w.i;
        return true;
    };
    // Shared: on the page the last frame comes after this function has returned.
    auto status = std::make_shared<int>(kExitOk);
    // The pump drops both functions once done, and with them the run and its session.
    const auto finished = [run, report = std::move(report), status, &err]() mutable {
        if (!run->saved) {
            err << "bottle-range: "
                << (run->saveError.empty() ? "the window closed before the screenshot"
                                           : run->saveError)
                << "\n";
            *status = kExitStartup;
        } else {
            *status = report();
        }
        if (*status != kExitOk) {
            engine::log::warn("the run ended with status " + std::to_string(*status));
        }
        run.reset();
    };
    if (!engine::pumpFrames(frame, finished)) return kExitOk;
    return *status;
}

}  // namespace

int runMain(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    const auto started = std::chrono::steady_clock::now();
    const ParseResult parsed = parseOptions(args);
    if (!parsed.error.empty()) {
        err << "bottle-range: " << parsed.error << "\n" << usageLine() << "\n";
        return kExitStartup;
    }
    const auto session = std::make_shared<Session>(parsed.options);
    const Options& options = session->options;
    if (options.help) {
        out << helpText();
        return kExitOk;
    }
    if (options.version) {
        out << "bottle-range " << BR_VERSION << "\n";
        return kExitOk;
    }
    if (options.deliverNotification) return deliverNotification(options, err);
    TraceFile& traceFile = session->traceFile;
    if (options.trace) {
        if (!engine::trace::openFile(*options.trace)) {
            err << "bottle-range: cannot write the trace file '" << *options.trace << "'\n";
            return kExitStartup;
        }
        traceFile.open = true;
    }

    // A script is checked whole before the game starts, so a typo costs no run.
    std::optional<engine::Script> script;
    if (options.script) {
        script = readScript(*options.script, err);
        if (!script) return kExitStartup;
    }

    // The window comes first: whether there is one decides the sound backend, and its GL
    // context must outlive every object of the world.
    std::unique_ptr<engine::Window>& window = session->window;
    bool headless = options.headless;
    bool demo = options.demo;
    if (!headless) {
        std::string why = "no display (neither DISPLAY nor WAYLAND_DISPLAY is set)";
        if (engine::Window::displayNamed()) {
            engine::Window::Config config;
            config.title = kProductName;
            if (options.windowSize) {
                config.size = {options.windowSize->first, options.windowSize->second};
            }
            config.fullscreen = options.fullscreen;
            // A capture has no reason to wait for the screen, nor has a run that times frames.
            config.vsync = !options.screenshot && !options.stats;
            window = engine::Window::open(config, why);
        }
        if (!window) {
            if (options.screenshot) {
                err << "bottle-range: --screenshot needs a window: " << why << "\n";
                return kExitStartup;
            }
            if (options.scene) {
                // Asked for one screen, the player would not want the demo instead.
                err << "bottle-range: --scene needs a window: " << why
                    << " (add --headless to run it without one)\n";
                return kExitStartup;
            }
            err << "bottle-range: " << why << "; playing the headless demo instead\n";
            headless = true;
            demo = true;
        }
    }

    registerAllComponents();
    // A run starts as a fresh start would, even the second one in a process (the tests').
    game::resetRunValues();
    game::MotionChoice::setForRun(options.reduceMotion);
    // The report plays each level in a world of its own, and there is one world at a time.
    if (options.difficultyReport) {
        return runDifficultyReport(options, assetFolders(options), out, err);
    }

    // Services are destroyed in reverse order after the objects, so the scenes' components can
    // still save preferences while they are torn down.
    engine::World& world = session->world.emplace();
    if (options.seed) world.random().seed(*options.seed);
    // Headless runs keep quiet; a window plays on the sound device (silent when there is none).
    // Adverts are shown as cards only where a frame loop can show and close them; headless
    // runs and scripts (which step the world themselves) answer from HeadlessAdAnswers.
    // The bot's full run starts from nothing saved, like a first install.
    std::unique_ptr<engine::Prefs> store;
    if (botRun(options)) {
        store = std::make_unique<engine::MemoryPrefs>();
    } else {
        store =
            openPlayerStore(options.prefs ? *options.prefs : engine::defaultPrefsPath(kPrefsFile),
                            world, window.get(), err);
        if (!store) return kExitStoreInUse;
    }
    installServices(
        world, {.prefs = std::move(store),
                .audio = headless ? engine::AudioBackend::Silent : engine::AudioBackend::Device,
                .adverts = headless || script ? engine::AdPresentation::Headless
                                              : engine::AdPresentation::Card,
                .shell = headless || script ? engine::ShellBackend::Recording
                                            : engine::ShellBackend::Desktop,
                .net = headless || script ? engine::NetMode::LocalOnly : engine::NetMode::Network,
                // A script's calendar is its own: it starts at the present and moves only
                // when the script says.
                .clock = script ? engine::ClockSource::Test : engine::ClockSource::System,
                // Scripts read the same on every machine: they begin in English.
                .locale = script ? std::string() : std::string(engine::deviceLocale())});
    // Reminders go to the desktop from a window; elsewhere they are recorded.
    engine::Notifications::install(
        world,
        makeNotifications(world, !headless && !script && !options.screenshot, options.prefs));
    if (options.fromNotification) {
        engine::Notifications::find(world)->openedWith(*options.fromNotification);
    }
    engine::Prefs& prefs = world.services().get<engine::Prefs>();
    engine::SceneManager& scenes = engine::SceneManager::install(world, assetFolders(options));
    if (!scenes.loadBuildList() || scenes.buildList().empty()) {
        err << "bottle-range: no scenes to play in '"
            << (options.assets ? *options.assets : BR_ASSET_DIR) << "/build.json'\n";
        return kExitStartup;
    }
    useHouseAdverts(world, readHouseAdverts(scenes.assets().resolve(kHouseAdvertsFile)));
    // The build serves the shipped documents with the pictures it draws for them.
    handOverRemoteSetup(options, BR_BUILT_ASSET_DIR, BR_VERSION);
    // After the scene manager, so the bot looks at a frame after any scene load in it.
    game::AutoplayBot::install(world);
    // Idle outside a level: the player (or a browser test) taps through the menus.
    if (options.autoplay) game::AutoplayBot::find(world)->setAutoplay(true);

    engine::ScriptRunner runner(world, scenes, prefs);
    if (script) {
        std::string error;
        if (!runner.check(*script, error)) {
            err << error << "\n";
            return kExitStartup;
        }
    }

    if (options.autoplayAll) return runAutoplay(options, world, scenes, prefs, out, err);

    if (script && script->startScene && options.scene) {
        err << "bottle-range: --scene and the script's start both choose the first scene\n";
        return kExitStartup;
    }
    // Everything the first scene reads is in place before it loads: the script's stored values,
    // the sound choice (so a player who turned the sound off hears nothing, not even the first
    // notes of the menu music) and the level to play.
    if (script) runner.setUp(*script);
    game::applyStoredSoundChoice(world);
    game::settings::applyStored(world);
    game::GameEnumsManager::currentLevelNumber = options.level ? *options.level : 1;

    LevelWatch& demoLevel = session->demoLevel;
    const std::string first = demo && !script                ? std::string(game::scenes::kLevel)
                              : options.scene                ? *options.scene
                              : script && script->startScene ? *script->startScene
                                                             : scenes.buildList().front();
    if (!scenes.inBuild(first)) {
        err << "bottle-range: scene '" << first << "' is not in the build; its scenes are:";
        for (const std::string& name : scenes.buildList())
            err << " " << name;
        err << "\n";
        return kExitStartup;
    }
    if (!scenes.loadNow(first)) {
        err << "bottle-range: scene '" << first << "' could not be loaded\n";
        return kExitStartup;
    }
    if (options.level) {
        // A level the scene does not have would send the player back to the level selection.
        const game::GameManager* level = game::GameManager::Instance.get();
        if (level != nullptr && static_cast<std::size_t>(*options.level) > level->Levels.size()) {
            err << "bottle-range: --level " << *options.level << ": scene '" << first
                << "' has levels 1 to " << level->Levels.size() << "\n";
            return kExitStartup;
        }
    }
    if (demo && !script) {
        // The demo is the bot playing a level, in the window when there is one.
        demoLevel.begin(game::GameEnumsManager::currentLevelNumber);
        game::AutoplayBot::find(world)->setAutoplay(true);
    }

    if (script) return runner.run(*script, err);

    // Without a script the game runs until it is stopped, for --frames frames, or until the
    // demo's level ends.
    const StopSignals stopSignals;
    const long long frames = options.frames ? *options.frames : (options.screenshot ? 1 : -1);
    // By value: on the page these run after runMain has returned.
    engine::SceneManager* const scenesUsed = &scenes;
    const auto running = [session, scenesUsed, frames, demo](long long i) {
        if (gStopRequested || session->world->quitRequested() || (frames >= 0 && i >= frames))
            return false;
        return !demo || session->demoLevel.playing(*scenesUsed, i);
    };
    const auto report = [session, scenesUsed, demo, &out] {
        const Options& opts = session->options;
        const engine::World& w = *session->world;
        const engine::SceneManager& sm = *scenesUsed;
        if (opts.stats) session->stats.print(out);
        if (opts.screenshot) {
            out << "bottle-range: wrote " << *opts.screenshot << " after " << w.time().frameCount
                << " frames in scene \"" << sm.activeScene() << "\"\n";
        } else if (w.quitRequested()) {
            out << "bottle-range: quit from scene \"" << sm.activeScene() << "\" after "
                << w.time().frameCount << " frames\n";
        } else if (demo && LevelWatch::ended(sm)) {
            out << "bottle-range: demo played " << session->demoLevel.line(LevelWatch::won(sm))
                << " (" << w.time().frameCount << " frames)\n";
        } else if (demo) {
            // Stopped by --frames or a signal while the level was still on: neither won nor
            // lost.
            out << "bottle-range: demo stopped after " << w.time().frameCount << " frames in level "
                << game::GameEnumsManager::currentLevelNumber << ", still playing\n";
        } else {
            out << "bottle-range: stopped after " << w.time().frameCount << " frames in scene \""
                << sm.activeScene() << "\"\n";
        }
        return kExitOk;
    };
    if (window) return runWindowed(session, running, started, options.stats, report, err);
    for (long long i = 0; running(i); ++i) {
        session->stats.begin(0);
        world.step(engine::kScriptFrameTime);
        session->stats.end(0);  // headless draws nothing
    }
    return report();
}

}  // namespace app
