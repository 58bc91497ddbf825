#include "app/App.h"

#include <csignal>
#include <fstream>
#include <memory>
#include <ostream>
#include <sstream>

#include "app/Options.h"
#include "app/Registration.h"
#include "engine/ads/RewardedAnswer.h"
#include "engine/audio/Audio.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/log/Log.h"
#include "engine/log/Trace.h"
#include "engine/physics/Physics.h"
#include "engine/prefs/PrefsPath.h"
#include "engine/prefs/SqlitePrefs.h"
#include "engine/scene/SceneManager.h"
#include "engine/script/Script.h"
#include "engine/script/ScriptRunner.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/UiSystem.h"

#ifndef BR_VERSION
#define BR_VERSION "0.0.0"
#endif
#ifndef BR_ASSET_DIR
#define BR_ASSET_DIR "assets"
#endif

namespace app {

namespace {

constexpr int kExitOk = 0;
constexpr int kExitStartup = 2;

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
    explicit VerboseConsole(bool on) : on(on) {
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

}  // namespace

int runMain(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    const ParseResult parsed = parseOptions(args);
    if (!parsed.error.empty()) {
        err << "bottle-range: " << parsed.error << "\n" << usageLine() << "\n";
        return kExitStartup;
    }
    const Options& options = parsed.options;
    if (options.help) {
        out << helpText();
        return kExitOk;
    }
    if (options.version) {
        out << "bottle-range " << BR_VERSION << "\n";
        return kExitOk;
    }
    const VerboseConsole verbose(options.verbose);

    TraceFile traceFile;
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

    registerAllComponents();

    // Services are destroyed in reverse order after the objects, so the scenes' components can
    // still save preferences while they are torn down.
    engine::World world;
    if (options.seed) world.random().seed(*options.seed);
    world.services().provide<engine::Prefs>(
        engine::SqlitePrefs::open(options.prefs ? *options.prefs : engine::defaultPrefsPath()));
    engine::Prefs& prefs = world.services().get<engine::Prefs>();
    engine::UiSystem::install(world);
    engine::Physics::install(world);
    engine::Tweens::install(world);
    // No window backend exists yet, so every run is headless and keeps quiet; the sound device
    // comes with the window.
    engine::Audio::install(world, engine::AudioBackend::Silent);
    world.services().provide(std::make_unique<engine::HeadlessAdAnswers>());
    engine::SceneManager& scenes =
        engine::SceneManager::install(world, options.assets ? *options.assets : BR_ASSET_DIR);
    if (!scenes.loadBuildList() || scenes.buildList().empty()) {
        err << "bottle-range: no scenes to play in '" << scenes.assetDir() << "/build.json'\n";
        return kExitStartup;
    }

    engine::ScriptRunner runner(world, scenes, prefs);
    if (script) {
        std::string error;
        if (!runner.check(*script, error)) {
            err << error << "\n";
            return kExitStartup;
        }
    }

    const std::string first =
        script && script->startScene ? *script->startScene : scenes.buildList().front();
    if (!scenes.inBuild(first)) {
        err << "bottle-range: scene '" << first << "' is not in the build\n";
        return kExitStartup;
    }
    if (!scenes.loadNow(first)) {
        err << "bottle-range: scene '" << first << "' could not be loaded\n";
        return kExitStartup;
    }

    if (script) return runner.run(*script, err);

    if (!options.headless) {
        out << "bottle-range: this build has no window yet; running headless\n";
    }
    // Without a script the game runs until it is stopped, or for --frames frames.
    const StopSignals stopSignals;
    const long long frames = options.frames ? *options.frames : (options.headless ? -1 : 600);
    for (long long i = 0; (frames < 0 || i < frames) && !gStopRequested; ++i) {
        world.step(engine::kScriptFrameTime);
    }
    out << "bottle-range: stopped after " << world.time().frameCount << " frames in scene \""
        << scenes.activeScene() << "\"\n";
    return kExitOk;
}

}  // namespace app
