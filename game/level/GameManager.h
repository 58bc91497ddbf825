#pragma once
// The controller of a level scene: shows the chosen level's object, sets its time, bullets and
// bottle quota, runs the countdown, counts broken bottles and ends the level (the level complete
// screen 0.5 s after the quota, the level fail screen on a loss). It also owns the fire button,
// pause, the pause page's buttons, the doctor warning, the miss sound and the second chance.

#include <array>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace engine {
class GameObject;
class Image;
class Text;
}  // namespace engine

namespace game {

class GameManager : public engine::Component {
public:
    enum class GameStates : int {
        None = 0,
        LevelFail = 1,
        LevelComplete = 2,
        InGame = 3,
        Pause = 4
    };

    // The controller of the running level scene.
    static inline engine::Handle<GameManager> Instance;
    static inline int Level_Present = 1;    // level number, 1-based
    static inline int Gun_Present = 0;      // gun index, 0-based
    static inline int Bullets_Present = 0;  // bullets the level allows; the gun reads it
    static inline int Bottles_Present = 0;  // bottles the level asks for
    // Seconds left on the clock when the level ended; the level complete screen rates by it.
    static inline float timeLeftAtEnd = 0.0f;
    // The time limit of the level last started, in whole seconds; the same screen's yardstick.
    static inline int timeLimitAtEnd = 0;

    GameStates Check_GameState = GameStates::None;
    engine::Handle<engine::GameObject> Controls_UI;
    engine::Handle<engine::GameObject> Pause_UI;
    std::vector<engine::Handle<engine::GameObject>> Levels;
    // Per level: time limit in whole seconds, bullets allowed, bottles asked for.
    std::vector<int> Time_values;
    std::vector<int> Bullets_Values;
    std::vector<int> BottlesPerLevels_Values;
    engine::Handle<engine::Text> BottlesShow_Text;
    int ShotBottlesCount = 0;                           // bottles broken so far
    engine::Handle<engine::GameObject> virusMissSound;  // template, copied on every miss
    engine::Handle<engine::GameObject> doctor_WarningPopup;
    engine::Handle<engine::GameObject> shootBtn;
    engine::Handle<engine::GameObject> warningText1;
    engine::Handle<engine::GameObject> warningText2;
    engine::Handle<engine::GameObject> warningText3;
    engine::Handle<engine::GameObject> warningText4;
    engine::Handle<engine::GameObject> prelevelfail;
    bool isTimerStart = false;
    float levelTime = 0.0f;  // seconds left on the clock, game (scaled) time
    // The shown clock: whole minutes and the seconds past them, rounded up.
    int min = 0;
    int Sec = 0;
    engine::Handle<engine::Text> timerText;
    bool targetreached = false;
    // Set from the cause of the first loss: the clock ran out (true) or the magazine (false).
    bool isfailedWithTimer = false;
    // Level number and gun index the editor test start picks.
    int TestLevel = 1;
    int TestGun = 1;
    // This controller's own second-chance bar, drained while set; the offer page has its own.
    bool isPrelf = false;
    engine::Handle<engine::Image> progressbar;
    // The gun (0-based) each level is meant for; a level played with a weaker one opens the
    // doctor warning. Missing entries mean gun 0.
    std::vector<int> recommendedGuns;
    // Set in the alternate flow's level scene: the level and gun come from the alternate menu,
    // and every way out of the level leads back to that menu through "LoadingScene".
    bool alternateFlow = false;
    // Coins of the alternate flow's total that a level won there pays.
    int alternateWinCoins = 100;

    static void describe(engine::TypeBuilder<GameManager>& t);

    // Checks the authored level data; on an error the level never starts (see abortLevel).
    void onCreate() override;
    void onStart() override;
    // Leaving the level (won, lost, home, retry or the run ending) stores its bottle count.
    void onDestroy() override;
    void onUpdate() override;

    // The fire button (and the Delete key): fires only in play, never behind a popup.
    void Shoot_Now();
    // After each broken bottle: shows the count and, at the quota, ends the level as won.
    void Check_Targets();
    // Ends the level as lost. Also called by name after a delay by the weapon selector. The
    // first loss of the attempt opens the second-chance page instead of the fail screen; a
    // request for an empty magazine that is no longer empty is dropped.
    void LevelFail_M();
    void LoadLevelComplete();
    // A shot that hit something untagged: plays the miss sound at the level.
    void EnableVirusMissSound();
    // Time scale 0: the clocks, the delayed calls and all motion stand still.
    void PuaseCome_M();
    void PuaseGo_M();
    void Pause_RetryBtnClicked();
    void Pause_HomeBtnClicked();
    // Shows the warning with message `num` (1 to 4; others show none). The clocks stand still
    // while it is up.
    void OpenDoctorWarning(int num);
    // Off to the gun shop for a stronger gun.
    void DoctorWarning_OkayBtnClicked();
    // Plays on with the gun in hand.
    void DoctorWarning_PlayBtnClicked();
    // Stops both clocks and shows the doctor card registered in DoctorScript::instance.
    void LoadDoctorPopup();
    // The second chance was earned: play goes on with 15 more seconds on both clocks when the
    // clock ran out (or has under a second left) and a refilled magazine when it is empty;
    // fail requests still pending are dropped.
    void PreLfSuccessEvent();
    void NextLevels_M();
    void Test_LevelsAndGuns();
    // The fail screen, or in the alternate flow the way back to its menu.
    void loadFailScreen();
    // The player's body died: the level is lost `delay` seconds on, with no second chance
    // (there is no body left to play on with).
    void PlayerDied(float delay);
    // The level a fresh controller plays and the gun it is played with (0-based).
    int chosenLevel() const;
    int chosenGun() const;

    // An authoring error makes the level unplayable: logs `why`, stops everything the level
    // started and sends the player back to the level selection. Nothing is stored.
    void abortLevel(const std::string& why);
    // True while the clocks must stand still (a popup, the second-chance offer, the level won or
    // aborted); a clock that starts later asks this.
    bool clocksHeld() const;
    // Every shot the gun fires, and whether it broke a bottle: the records of the win count
    // them.
    void noteShot(bool brokeBottle);

private:
    bool validateLevel();
    int shotsFired_ = 0;
    int missedShots_ = 0;
    bool secondChanceGranted_ = false;
    bool winRecorded_ = false;
    void refreshClocks();
    void showClock();
    bool timeRanOut() const;
    bool magazineHoldsBullets() const;
    void openSecondChance(bool byTime);

    bool started_ = false;
    bool aborted_ = false;
    bool offerOpen_ = false;
    bool secondChanceUsed_ = false;  // one offer per attempt, i.e. per level scene
    bool playerDied_ = false;
    bool warningOpen_ = false;
    bool cardOpen_ = false;
};

}  // namespace game

template <>
struct engine::EnumTraits<game::GameManager::GameStates> {
    static constexpr std::string_view name = "GameStates";
    static constexpr std::array<EnumEntry, 5> entries{{
        {"None", 0},
        {"LevelFail", 1},
        {"LevelComplete", 2},
        {"InGame", 3},
        {"Pause", 4},
    }};
};
