#pragma once
// The level complete screen ("LevelComplete_New"): where a won level becomes progress. It
// unlocks the next level, pays the level's coins after a short wait, offers a video that pays
// twice as much again, and reports the page. Next leads through the doctor card after an even
// level; Home goes back to the menu.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Routine.h"
#include "game/state/SoundManager.h"

namespace engine {
class GameObject;
class Text;
}  // namespace engine

namespace game {

class LevelCompleteManager : public engine::Component {
public:
    static inline engine::Handle<LevelCompleteManager> instance;
    // The player is coming back from the end of a level: the next menu, level selection or gun
    // shop restarts the menu music and clears it.
    static inline bool fromLevelComplete = false;

    // What the menu, the level selection and the gun shop do when they open.
    static void restartMenuMusicIfBack() {
        if (!fromLevelComplete) return;
        SoundManager::playMusicIfPresent(&SoundManager::Sound_Menu);
        fromLevelComplete = false;
    }

    std::vector<int> levelScore;  // coins per level, indexed by the level number (0 unused)
    int currentLevelScore = 0;    // coins the level paid
    int doubleMyScore = 0;        // coins the double-score offer pays
    engine::Handle<engine::Text> levelScoreText;
    engine::Handle<engine::Text> doubleScoreText;
    engine::Handle<engine::GameObject> doubleScoreBtn;
    // Shows the level just played: "{n}" in its authored text becomes the level number.
    engine::Handle<engine::Text> levelNumberText;
    // The doctor card panel, inactive until Next: it picks the card for the level just played,
    // or goes straight on to the level selection when there is none to show.
    engine::Handle<engine::GameObject> doctorCards;

    static void describe(engine::TypeBuilder<LevelCompleteManager>& t);

    void onCreate() override;
    void onStart() override;

    // Pays the level's coins after `waitTime` s and reports the page 1.3 s later; both belong to
    // this screen, so leaving it first cancels whatever has not run. A level without an entry in
    // levelScore pays nothing and reports nothing.
    void SetScore(float waitTime);
    void SetDoubleScore();
    void ShowAds();
    // Through the doctor card panel, which decides between a card and the level selection.
    void NextBtnClicked();
    void HomeBtnClicked();
    void RateUSBtn();
    void FreeGiftBtnClicked();
    void MoreGamesBtnClicked();
    void ShareBtnClicked();

private:
    engine::Routine scoreRoutine(float waitTime);
};

}  // namespace game
