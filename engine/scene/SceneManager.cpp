/*
 * Replaces the world's scene by name, by three routes that meet in swapIn. load only records a
 * name, which endOfFrame later hands to loadNow; loadAsync queues an operation that
 * advanceBackground builds a slice per frame and swaps in once activation is allowed; loadNow
 * reads and swaps within the call. Each route first checks the name against the build list, so the
 * list has to be filled before the first load. New objects are built detached from the world,
 * which is why a scene file that fails leaves the current scene alone.
 */
#include "engine/scene/SceneManager.h"

#include <algorithm>
#include <cassert>
#include <filesystem>
#include <limits>
#include <system_error>

#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/log/Trace.h"
#include "engine/scene/JsonDoc.h"

namespace engine {
namespace {

// Objects built per frame by a background load: small enough to keep a frame smooth.
constexpr int kBackgroundBudget = 400;

}  // namespace

SceneManager& SceneManager::install(World& world, AssetFolders assetFolders) {
    return world.services().provide(std::make_unique<SceneManager>(world, std::move(assetFolders)));
}

SceneManager& SceneManager::of(World& world) {
    return world.services().get<SceneManager>();
}

SceneManager::SceneManager(World& world, AssetFolders assetFolders)
    : world_(world), assets_(world, std::move(assetFolders)) {
    // The hook captures `this`, so the manager has to stay at one address and take the hook out
    // again in its destructor.
    hookEnd_ = world_.addHook(FramePhase::EndOfFrame, [this](float) { endOfFrame(); });
}

SceneManager::~SceneManager() {
    world_.removeHook(hookEnd_);
}

namespace {

// Appends the names of one build list to `names`, skipping those already there. False (and
// logged) when the file is malformed.
bool readBuildList(const std::string& path, const std::string& text,
                   std::vector<std::string>& names) {
    JsonDoc doc;
    std::string parseError;
    // A failed parse or a root that is not an object yields a default Json, so the single test
    // below reports both; the parser's message is added when there is one.
    const Json scenes =
        doc.parse(text, parseError) && doc.root().isObject() ? doc.root().find("scenes") : Json();
    if (!scenes || !scenes.isArray() || scenes.size() == 0) {
        log::error("scene:: " + path + ": expected {\"scenes\": [\"FirstScene\", ...]}" +
                   (parseError.empty() ? "" : " (" + parseError + ")"));
        return false;
    }
    for (std::size_t i = 0; i < scenes.size(); ++i) {
        const Json n = scenes.at(i);
        if (!n.isString() || n.asString().empty()) {
            log::error("scene:: " + path + ": scene names must be non-empty strings");
            return false;
        }
        // The first mention fixes a name's place: with ["A", "B"] read first and ["B", "C"]
        // second, the result is A, B, C.
        if (std::find(names.begin(), names.end(), n.asString()) == names.end())
            names.emplace_back(n.asString());
    }
    return true;
}

}  // namespace

bool SceneManager::loadBuildList() {
    const AssetFolders& folders = assets_.folders();
    std::vector<std::string> names;
    bool found = false;
    for (auto f = folders.rbegin(); f != folders.rend(); ++f) {
        const std::string path = resolveAssetPath(*f, "build.json");
        std::string text, readError;
        if (!readTextFile(path, text, readError)) {
            // A folder without a list (the generated pictures and sounds) adds no scenes; one
            // that has a list it cannot read is an error like a malformed one.
            std::error_code ec;
            if (!std::filesystem::exists(path, ec)) continue;
            std::string message = "scene:: the build list ";
            message.append(path).append(": ").append(readError);
            log::error(message);
            return false;
        }
        found = true;
        if (!readBuildList(path, text, names)) return false;
    }
    if (!found) {
        log::error("scene:: cannot read the build list " +
                   resolveAssetPath(folders.front(), "build.json"));
        return false;
    }
    // Replaced only after every folder has been read, so a failure part-way leaves the previous
    // list in force.
    build_ = std::move(names);
    return true;
}

bool SceneManager::inBuild(std::string_view name) const {
    return std::find(build_.begin(), build_.end(), name) != build_.end();
}

bool SceneManager::load(std::string_view name) {
    if (!inBuild(name)) {
        log::error("scene:: '" + std::string(name) + "' is not in the build; staying in '" +
                   active_ + "'");
        return false;
    }
    // A later call in the same frame overwrites the name, so only the last request is loaded. An
    // empty string means no request.
    pending_ = std::string(name);
    return true;
}

std::shared_ptr<SceneLoadOperation> SceneManager::loadAsync(std::string_view name) {
    if (!inBuild(name)) {
        log::error("scene:: '" + std::string(name) + "' is not in the build; staying in '" +
                   active_ + "'");
        return nullptr;
    }
    auto op = std::make_shared<SceneLoadOperation>();
    op->name_ = std::string(name);
    std::string error;
    op->build_ = beginSceneBuild(world_, assets_, assets_.scenePath(name), error);
    if (!op->build_) {
        log::error("scene:: " + error);
        // A scene file that cannot be read still gives the caller an operation, marked failed and
        // never queued; null is kept for a name outside the build.
        op->failed_ = true;
        return op;
    }
    background_.push_back(op);
    return op;
}

bool SceneManager::loadNow(std::string_view name) {
    // Unloading destroys objects at once, which a callback walk over them cannot survive.
    assert(!world_.isWalking() && "loadNow inside a frame callback; use load");
    if (!inBuild(name)) {
        log::error("scene:: '" + std::string(name) + "' is not in the build; staying in '" +
                   active_ + "'");
        return false;
    }
    std::vector<Handle<GameObject>> roots;
    std::string error;
    // The new scene is built in full before swapIn unloads the old one, so both are in memory for
    // a moment.
    if (!loadSceneFile(world_, assets_, assets_.scenePath(name), roots, error)) {
        log::error("scene:: " + error);
        return false;
    }
    return swapIn(std::string(name), roots);
}

bool SceneManager::swapIn(const std::string& name, const std::vector<Handle<GameObject>>& roots) {
    // Unloading comes before attaching, or the new roots would be in the world when its scene
    // objects are cleared. The name and count are updated before the listeners run, so a listener
    // that reads them sees the new scene.
    world_.unloadSceneObjects();
    active_ = name;
    world_.markLevelLoaded();
    ++loadCount_;
    for (const auto& h : roots) {
        if (GameObject* root = h.get()) world_.attach(*root);
    }
    trace::emit("scene", {{"name", name}});
    log::info("scene:: loaded " + name);
    // Listeners may add or remove listeners, so the walk is over a copy; one removed during the
    // walk is still called this time.
    const auto listeners = listeners_;
    for (const auto& l : listeners)
        l.fn(name);
    return true;
}

void SceneManager::advanceBackground() {
    for (std::size_t i = 0; i < background_.size(); ++i) {
        // swapIn runs listeners, and one of them may call loadAsync and grow the vector. Indexing
        // and a shared_ptr copy survive that, where an iterator or a reference would not.
        const std::shared_ptr<SceneLoadOperation> op = background_[i];
        if (op->done_ || op->failed_) continue;
        if (!op->built_) {
            std::string error;
            // The budget is per operation: two loads under way build up to 800 objects in a frame.
            if (!stepSceneBuild(*op->build_, kBackgroundBudget, error)) {
                log::error("scene:: " + error);
                op->failed_ = true;
                continue;
            }
            // Half the objects built reads as 0.45. The cap keeps the value under 0.9 until the
            // references are resolved as well, so 0.9 means ready to activate.
            op->progress_ = 0.9f * std::min(0.999f, sceneBuildProgress(*op->build_));
            if (!sceneBuildFinished(*op->build_)) continue;
            if (!finishSceneBuild(*op->build_, op->roots_, error)) {
                log::error("scene:: " + error);
                op->failed_ = true;
                continue;
            }
            op->built_ = true;
            op->progress_ = 0.9f;
        }
        // With activation held back, built_ stays set and later frames only test this flag again.
        if (op->allowSceneActivation) {
            op->build_.reset();
            swapIn(op->name_, op->roots_);
            op->roots_.clear();
            op->progress_ = 1.0f;
            op->done_ = true;
        }
    }
    std::erase_if(background_, [](const auto& op) { return op->done_ || op->failed_; });
}

void SceneManager::endOfFrame() {
    advanceBackground();
    if (!pending_.empty()) {
        // Cleared before loading, so a listener that calls load during the swap leaves a request
        // for the next frame instead of having it wiped. A load that fails is not retried.
        const std::string name = std::move(pending_);
        pending_.clear();
        loadNow(name);
    }
}

int SceneManager::onLoaded(std::function<void(const std::string&)> listener) {
    const int id = nextListener_++;
    listeners_.push_back({id, std::move(listener)});
    return id;
}

void SceneManager::removeListener(int id) {
    std::erase_if(listeners_, [id](const Listener& l) { return l.id == id; });
}

}  // namespace engine
