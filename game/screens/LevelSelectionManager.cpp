/*
 * Builds and drives a list of level buttons from one stored number, the unlocked count. On start
 * the count is seeded if absent, the buttons are collected from the children of the parent object
 * and numbered, and then the lock state is drawn over them. The order matters, because the lock
 * check walks the list the start has just filled. A tap compares the level with the store again
 * before recording the choice and leaving through the loading page, while scrolling works from the
 * count copied at start.
 */
#include "game/screens/LevelSelectionManager.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Scrollbar.h"
#include "engine/ui/Text.h"
#include "game/state/PrefStore.h"
#include "game/state/SceneLoads.h"
#include "game/state/Scenes.h"
#include "game/state/SoundManager.h"
#include "game/state/StaticVariables.h"

namespace game {

void LevelSelectionManager::describe(engine::TypeBuilder<LevelSelectionManager>& t) {
    t.field("Parent_Levels", &LevelSelectionManager::Parent_Levels);
    t.field("levelsScrollbar", &LevelSelectionManager::levelsScrollbar);
    t.method("CheckLocksLevels", &LevelSelectionManager::CheckLocksLevels);
    t.method("LevelSelected", &LevelSelectionManager::LevelSelected);
    t.method("Load_NextScene", &LevelSelectionManager::Load_NextScene);
    t.method("HighLight", &LevelSelectionManager::HighLight);
    t.method("UpdateScrollVal", &LevelSelectionManager::UpdateScrollVal);
}

int LevelSelectionManager::unlocked() {
    return prefstore::getInt(StaticVariables::prefs_Lvls, StaticVariables::kDefaultLevels);
}

void LevelSelectionManager::onCreate() {
    Instance = handle<LevelSelectionManager>();
}

void LevelSelectionManager::onStart() {
    // Writes the default only when the key is absent, so progress already stored is kept.
    if (!prefstore::hasKey(StaticVariables::prefs_Lvls)) {
        prefstore::setInt(StaticVariables::prefs_Lvls, StaticVariables::kDefaultLevels);
    }
    // Cleared first so that a second start would not append the same buttons again.
    Levels_List.clear();
    Numbers_List.clear();
    if (engine::GameObject* parent = Parent_Levels.get()) {
        for (std::size_t j = 0; j < parent->childCount(); ++j) {
            engine::GameObject& button = parent->child(j);
            Levels_List.emplace_back(&button);
            engine::Text* label = nullptr;
            // Both child counts are tested before the label is reached, so a button authored with
            // fewer children gets a warning instead of an out-of-range access.
            if (button.childCount() > 1 && button.child(1).childCount() > 0) {
                label = button.child(1).child(0).getComponent<engine::Text>();
            }
            if (label == nullptr) {
                engine::log::warn("LevelSelectionManager:: level button " + button.name() +
                                  " has no number label");
            } else {
                label->text = std::to_string(j + 1);
            }
            // Added even when the label is null, which keeps entry j of both lists on the same
            // button.
            Numbers_List.emplace_back(label);
        }
    }
    CheckLocksLevels();
    UnlockedLvlNumbr = unlocked();
}

void LevelSelectionManager::CheckLocksLevels() {
    // With 3 levels unlocked, newest is 2: buttons 0 and 1 are left as authored, button 2 turns on
    // all three children, and from button 3 on only the locked look stays active.
    const int newest = unlocked() - 1;  // 0-based
    for (std::size_t i = 0; i < Levels_List.size(); ++i) {
        engine::GameObject* button = Levels_List[i].get();
        const int at = static_cast<int>(i);
        if (button == nullptr || at < newest || button->childCount() < 3) continue;
        button->child(0).setActive(true);
        button->child(1).setActive(at == newest);
        button->child(2).setActive(at == newest);
    }
}

void LevelSelectionManager::LevelSelected(int LevelNo) {
    SoundManager::clickIfPresent();
    // Reads the store, not UnlockedLvlNumbr. With 3 unlocked, a tap on 4 plays the click and ends
    // here, with no selection recorded.
    if (unlocked() < LevelNo) return;
    StaticVariables::my_levelSelected = LevelNo;
    StaticVariables::Is_LoadedFromMenu = true;
    Load_NextScene();
}

void LevelSelectionManager::Load_NextScene() {
    // Set before the load starts, since the scene being loaded is the loading page and this value
    // names the level scene that follows it.
    StaticVariables::LoadScene = scenes::kAltLevel;
    scenes::loadAsync(world(), scenes::kLoadingPage);
}

void LevelSelectionManager::HighLight() {
    engine::Tweens* tweens = engine::Tweens::find(world());
    // With 12 levels unlocked this is 11 x 1.12 / 33, about 0.37; with one unlocked it is 0 and
    // the bar ends at its start.
    const float to = static_cast<float>(UnlockedLvlNumbr - 1) * kScrollPerLevel;
    if (tweens == nullptr) {
        UpdateScrollVal(to);
        return;
    }
    engine::TweenParams params;  // the library's own duration and easing
    // Captures a handle instead of this, so an update arriving after the component is gone finds
    // null and does nothing.
    params.updated = [self = handle<LevelSelectionManager>()](const engine::Value& v) {
        const float* value = std::get_if<float>(&v);
        if (LevelSelectionManager* me = self.get(); me != nullptr && value != nullptr) {
            me->UpdateScrollVal(*value);
        }
    };
    tweens->valueTo(gameObject(), 0.0f, to, std::move(params));
}

void LevelSelectionManager::UpdateScrollVal(float val) {
    if (engine::Scrollbar* bar = levelsScrollbar.get()) bar->setValue(val);
}

}  // namespace game
