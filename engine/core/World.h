#pragma once
// The live scene tree and everything that steps it: time, timed calls, routines, frame hooks
// and the end-of-frame destroys. One world exists at a time; World::current() reaches it from
// code that has no component at hand (the game's static accessors).

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Lifecycle.h"
#include "engine/core/Random.h"
#include "engine/core/RoutineRunner.h"
#include "engine/core/Scheduler.h"
#include "engine/core/Services.h"
#include "engine/core/Time.h"

namespace engine {

class World {
public:
    World();
    // Destroys every object (with onDisable/onDestroy), then the services.
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // The living world. Asserts there is one.
    static World& current();
    static World* tryCurrent();

    // A new active root (or child of `parent`) in the live scene.
    GameObject& createObject(std::string name, GameObject* parent = nullptr);
    // A root that is never live: templates (prefabs) and objects being built off-scene. Its
    // components are not created until it is attached or copied into the scene.
    GameObject& createDetached(std::string name);
    // Makes a detached root part of the live scene and activates it.
    void attach(GameObject& detachedRoot);

    // A copy of `original` (a template or any object) and its subtree, with its authored fields;
    // references inside the copied subtree point into the copy. Placed at the world pose given,
    // under `parent` when not null.
    GameObject& instantiate(const GameObject& original, const glm::vec3& position,
                            const glm::quat& rotation, GameObject* parent = nullptr);
    // The same, keeping the original's local transform.
    GameObject& instantiate(const GameObject& original, GameObject* parent = nullptr);
    // A copy that stays detached (not live, nothing created) until attached or reparented under
    // a live object. Scene files build prefab instances this way.
    GameObject& instantiateDetached(const GameObject& original) { return cloneAndWire(original); }

    // Destroys at the end of the frame. Destroying twice is harmless.
    void destroy(GameObject& object);
    void destroy(Component& component);
    // Destroys at once. Not for use during a walk of the tree (a frame callback); the end of
    // frame and scene unloads use it.
    void destroyImmediate(GameObject& object);
    // Keeps a root across scene loads (a child is moved to the roots first, keeping its pose).
    void markPersistent(GameObject& object);
    // Destroys every live root that is not persistent, at once. Used by scene loads.
    void unloadSceneObjects();

    std::size_t rootCount() const { return roots_.size(); }
    GameObject& root(std::size_t index) const { return *roots_[index]; }
    // First object active in the hierarchy with that name, or the path "Root/Child/...".
    GameObject* find(std::string_view nameOrPath) const;
    GameObject* findWithTag(std::string_view tag) const;
    std::vector<GameObject*> findAllWithTag(std::string_view tag) const;
    // Every live object, active or not, in tree order.
    void forEachObject(const std::function<void(GameObject&)>& fn) const;
    template <class T>
    T* findObjectOfType(bool includeInactive = false) const {
        for (const auto& r : roots_) {
            if (T* t = r->getComponentInChildren<T>(includeInactive)) return t;
        }
        return nullptr;
    }
    template <class T>
    std::vector<T*> findObjectsOfType(bool includeInactive = false) const {
        std::vector<T*> out;
        for (const auto& r : roots_) {
            auto part = r->getComponentsInChildren<T>(includeInactive);
            out.insert(out.end(), part.begin(), part.end());
        }
        return out;
    }

    // Advances one frame by `deltaTime` real seconds (see Lifecycle.h for the order).
    void step(float deltaTime);
    // Delivers onApplicationFocus to every live component.
    void setFocus(bool focused);
    // The game asks to close, as the player closing the window does: whatever runs the frames
    // (the window's loop, the headless loop, a script) stops after the frame in progress.
    void requestQuit() { quitRequested_ = true; }
    bool quitRequested() const { return quitRequested_; }

    Time& time() { return time_; }
    const Time& time() const { return time_; }
    Random& random() { return random_; }
    Scheduler& scheduler() { return scheduler_; }
    RoutineRunner& routines() { return routines_; }
    Services& services() { return services_; }
    const Services& services() const { return services_; }
    // Resets the time since the level loaded; scene loads call it.
    void markLevelLoaded() { time_.levelLoadTime = time_.time; }

    // Engine facilities hook into the frame here (input polling, physics, tweens, scene loads).
    // The hook gets the phase's delta time. Returns an id for removeHook.
    int addHook(FramePhase phase, std::function<void(float)> hook);
    void removeHook(int id);
    // Runs the Render hooks; the app calls it after step() when something draws.
    void render();

    // True while a callback walk over the tree is in progress.
    bool isWalking() const { return walking_ > 0; }
    // The number of the frame in progress; between frames, the one that last ended (-1 before
    // the first). Waits compare against it so nothing resumes in the frame it started waiting.
    std::int64_t currentFrame() const { return inStep_ ? time_.frameCount : time_.frameCount - 1; }

private:
    friend class GameObject;
    friend class Component;

    enum List { kUpdate = 0, kLateUpdate = 1, kFixedUpdate = 2 };

    // Lifecycle plumbing used by GameObject and Component.
    void refreshActivation(GameObject& object);
    void refreshComponent(Component& c);
    void enterLive(Component& c);
    void leaveLive(Component& c);
    void registerLists(Component& c);
    void unregisterLists(Component& c);
    void runStarts();
    void walk(List list);
    template <List L>
    void walkList();
    void compact(List list);
    void runHooks(FramePhase phase, float dt);
    void processDestroys();
    void destroyNow(GameObject& object);
    void destroyComponentNow(Component& c);
    void finalizeTree(GameObject& object);
    std::unique_ptr<GameObject> detach(GameObject& object);
    GameObject& cloneTree(const GameObject& original, GameObject* parent,
                          std::vector<std::pair<const HandleTarget*, HandleTarget*>>& map,
                          std::vector<Component*>& components);
    GameObject& cloneAndWire(const GameObject& original);

    // Put a root into detached_ and take it out again, both in constant time (a scene of many
    // roots attaches them all at once).
    GameObject& putDetached(std::unique_ptr<GameObject> object);
    std::unique_ptr<GameObject> takeDetached(GameObject& object);

    std::vector<std::unique_ptr<GameObject>> roots_;
    std::vector<std::unique_ptr<GameObject>> detached_;  // in no particular order
    // Where each detached root sits in detached_.
    std::unordered_map<const GameObject*, std::size_t> detachedAt_;
    std::vector<Component*> lists_[3];  // entries are nulled when a component leaves
    bool listDirty_[3] = {false, false, false};
    std::uint64_t walkSerial_[3] = {0, 0, 0};
    std::vector<Component*> focusList_;
    std::vector<Handle<Component>> pendingStart_;
    std::vector<Handle<GameObject>> destroyObjects_;
    std::vector<Handle<Component>> destroyComponents_;
    struct Hook {
        int id;
        FramePhase phase;
        std::function<void(float)> fn;
        bool removed = false;
    };
    // Boxed, so a hook that adds or removes hooks never moves or frees the one running.
    std::vector<std::unique_ptr<Hook>> hooks_;
    int nextHookId_ = 1;
    int walking_ = 0;
    bool inStep_ = false;
    double fixedAccumulator_ = 0.0;
    Time time_;
    Random random_;
    Scheduler scheduler_;
    RoutineRunner routines_;
    Services services_;
    bool tearingDown_ = false;
    bool quitRequested_ = false;
};

}  // namespace engine
