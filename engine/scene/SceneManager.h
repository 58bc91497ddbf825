#pragma once
// Scenes by name. The build list (build.json) names every scene the game may load, in order; the
// first is where the game starts. Each asset folder may have one: the last folder's list comes
// first and an earlier folder's adds its new names after it (a test folder adds its scenes). A load
// replaces every object that is not persistent, at the end of the frame in which it was asked for.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/AsyncOperation.h"
#include "engine/core/Handle.h"
#include "engine/scene/AssetLibrary.h"
#include "engine/scene/SceneLoader.h"

namespace engine {

class World;
class SceneLoadOperation;

class SceneManager {
public:
    // Installs itself as a service of `world` and hooks the end of its frames.
    static SceneManager& install(World& world, AssetFolders assetFolders);
    static SceneManager& install(World& world, std::string assetDir) {
        return install(world, AssetFolders{std::move(assetDir)});
    }
    // The scene manager of `world`. Asserts it was installed.
    static SceneManager& of(World& world);

    SceneManager(World& world, AssetFolders assetFolders);
    ~SceneManager();
    SceneManager(const SceneManager&) = delete;
    SceneManager& operator=(const SceneManager&) = delete;

    // Reads build.json from the asset folders. False (and logged) when no folder has one or one
    // is malformed.
    bool loadBuildList();
    // Sets the build list directly (tests).
    void setBuildList(std::vector<std::string> names) { build_ = std::move(names); }
    const std::vector<std::string>& buildList() const { return build_; }
    bool inBuild(std::string_view name) const;

    // Name of the scene last loaded; empty before the first.
    const std::string& activeScene() const { return active_; }
    // How many scene loads completed.
    int loadCount() const { return loadCount_; }

    // Asks for `name` to replace the current scene at the end of this frame. A name not in the
    // build is refused: logged, false returned, the current scene stays.
    bool load(std::string_view name);
    // Loads in the background over the next frames: progress runs 0 to 0.9 while the scene is
    // built off-stage, then waits for allowSceneActivation and swaps at the end of that frame.
    // Null (and logged) for a name not in the build.
    std::shared_ptr<SceneLoadOperation> loadAsync(std::string_view name);
    // Loads at once, outside any frame: start-up, scripts' `start`, tests (asserts it is not
    // called from a frame callback). A scene file that fails to load leaves the current scene
    // in place and returns false.
    bool loadNow(std::string_view name);

    AssetLibrary& assets() { return assets_; }
    const AssetFolders& assetFolders() const { return assets_.folders(); }

    // Called after every completed load with the scene's name.
    int onLoaded(std::function<void(const std::string&)> listener);
    void removeListener(int id);

private:
    friend class SceneLoadOperation;
    void endOfFrame();
    bool swapIn(const std::string& name, const std::vector<Handle<GameObject>>& stagedRoots);
    void advanceBackground();

    World& world_;
    AssetLibrary assets_;
    std::vector<std::string> build_;
    std::string active_;
    std::string pending_;
    int loadCount_ = 0;
    std::vector<std::shared_ptr<SceneLoadOperation>> background_;
    struct Listener {
        int id;
        std::function<void(const std::string&)> fn;
    };
    std::vector<Listener> listeners_;
    int nextListener_ = 1;
    int hookEnd_ = 0;
};

class SceneLoadOperation : public AsyncOperation {
public:
    float progress() const override { return progress_; }
    bool isDone() const override { return done_; }
    const std::string& sceneName() const { return name_; }
    // While false the load stops at 0.9 and the old scene stays.
    bool allowSceneActivation = true;
    // True when the scene file could not be loaded; the operation never completes.
    bool failed() const { return failed_; }

private:
    friend class SceneManager;
    std::string name_;
    float progress_ = 0.0f;
    bool done_ = false;
    bool failed_ = false;
    SceneBuildPtr build_;
    std::vector<Handle<GameObject>> roots_;  // built and wired, waiting for activation
    bool built_ = false;
};

}  // namespace engine
