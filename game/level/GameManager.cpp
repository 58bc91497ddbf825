#include "game/level/GameManager.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <string>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Saturating.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/log/Log.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/level/DoctorScript.h"
#include "game/level/PopIn.h"
#include "game/level/TimerScript.h"
#include "game/remote/ORVENConfigs.h"
#include "game/rewards/Records.h"
#include "game/screens/LevelCompleteManager.h"
#include "game/screens/UpgradeManager.h"
#include "game/state/GameEnumsManager.h"
#include "game/state/Loading.h"
#include "game/state/PrefStore.h"
#include "game/state/SceneLoads.h"
#include "game/state/Scenes.h"
#include "game/state/SoundManager.h"
#include "game/state/StaticVariables.h"
#include "game/weapon/genericShooter.h"
#include "game/weapon/weaponselector.h"

namespace game {

namespace {

// Scaled by nothing here: the wait between reaching the quota and loading the complete screen, in
// seconds.
constexpr float kLevelCompleteDelay = 0.5f;
constexpr float kExtraSeconds = 15.0f;
// Less than this on the clock (seconds) is no time to play: a second chance tops it up too.
constexpr float kLastSecond = 1.0f;
// A full bar (1.0) drains at this rate in 4 seconds.
constexpr float kBarPerSecond = 0.25f;

}  // namespace

void GameManager::describe(engine::TypeBuilder<GameManager>& t) {
    t.field("Check_GameState", &GameManager::Check_GameState);
    t.field("Controls_UI", &GameManager::Controls_UI);
    t.field("Pause_UI", &GameManager::Pause_UI);
    t.field("Levels", &GameManager::Levels);
    t.field("Time_values", &GameManager::Time_values);
    t.field("Bullets_Values", &GameManager::Bullets_Values);
    t.field("BottlesPerLevels_Values", &GameManager::BottlesPerLevels_Values);
    t.field("BottlesShow_Text", &GameManager::BottlesShow_Text);
    t.field("ShotBottlesCount", &GameManager::ShotBottlesCount);
    t.field("virusMissSound", &GameManager::virusMissSound);
    t.field("doctor_WarningPopup", &GameManager::doctor_WarningPopup);
    t.field("shootBtn", &GameManager::shootBtn);
    t.field("warningText1", &GameManager::warningText1);
    t.field("warningText2", &GameManager::warningText2);
    t.field("warningText3", &GameManager::warningText3);
    t.field("warningText4", &GameManager::warningText4);
    t.field("prelevelfail", &GameManager::prelevelfail);
    t.field("isTimerStart", &GameManager::isTimerStart);
    t.field("levelTime", &GameManager::levelTime);
    t.field("min", &GameManager::min);
    t.field("Sec", &GameManager::Sec);
    t.field("timerText", &GameManager::timerText);
    t.field("targetreached", &GameManager::targetreached);
    t.field("isfailedWithTimer", &GameManager::isfailedWithTimer);
    t.field("TestLevel", &GameManager::TestLevel);
    t.field("TestGun", &GameManager::TestGun);
    t.field("isPrelf", &GameManager::isPrelf);
    t.field("progressbar", &GameManager::progressbar);
    t.field("recommendedGuns", &GameManager::recommendedGuns);
    t.method("Shoot_Now", &GameManager::Shoot_Now);
    t.method("Check_Targets", &GameManager::Check_Targets);
    t.method("LevelFail_M", &GameManager::LevelFail_M);
    t.method("LoadLevelComplete", &GameManager::LoadLevelComplete);
    t.method("EnableVirusMissSound", &GameManager::EnableVirusMissSound);
    t.method("PuaseCome_M", &GameManager::PuaseCome_M);
    t.method("PuaseGo_M", &GameManager::PuaseGo_M);
    t.method("Pause_RetryBtnClicked", &GameManager::Pause_RetryBtnClicked);
    t.method("Pause_HomeBtnClicked", &GameManager::Pause_HomeBtnClicked);
    t.method("OpenDoctorWarning", &GameManager::OpenDoctorWarning);
    t.method("DoctorWarning_OkayBtnClicked", &GameManager::DoctorWarning_OkayBtnClicked);
    t.method("DoctorWarning_PlayBtnClicked", &GameManager::DoctorWarning_PlayBtnClicked);
    t.method("LoadDoctorPopup", &GameManager::LoadDoctorPopup);
    t.method("PreLfSuccessEvent", &GameManager::PreLfSuccessEvent);
    t.method("NextLevels_M", &GameManager::NextLevels_M);
    t.field("alternateFlow", &GameManager::alternateFlow);
    t.field("alternateWinCoins", &GameManager::alternateWinCoins);
    t.method("Test_LevelsAndGuns", &GameManager::Test_LevelsAndGuns);
}

// --- Start of the level ---

void GameManager::onCreate() {
    Instance = handle<GameManager>();
    if (!validateLevel()) return;
    Level_Present = chosenLevel();
    for (const engine::Handle<engine::GameObject>& level : Levels)
        engine::setActive(level, false);
    engine::log::info("present level:: " + std::to_string(Level_Present));
    engine::setActive(Levels[static_cast<std::size_t>(Level_Present - 1)], true);
    Gun_Present = chosenGun();
    engine::log::info("present gun:: " + std::to_string(Gun_Present));
    SoundManager::playMusicIfPresent(&SoundManager::Sound_InGameBG);
    ORVENConfigs::ifLive(&ORVENConfigs::RunActions, ORVENConfigs::Pagetype::playarea, 0, 0);
}

int GameManager::chosenLevel() const {
    // A level scene begun directly (--scene) plays the main flow's choice.
    if (alternateFlow && StaticVariables::my_levelSelected >= 1) {
        return StaticVariables::my_levelSelected;
    }
    return GameEnumsManager::currentLevelNumber;
}

int GameManager::chosenGun() const {
    if (alternateFlow) return std::max(StaticVariables::my_gunSelected, 1) - 1;
    return UpgradeManager::carIndex;
}

bool GameManager::validateLevel() {
    const int level = chosenLevel();
    const std::size_t count = Levels.size();
    if (level < 1 || static_cast<std::size_t>(level) > count) {
        abortLevel("level " + std::to_string(level) + " is not one of the " +
                   std::to_string(count) + " level objects");
        return false;
    }
    const struct {
        const char* name;
        std::size_t size;
    } arrays[] = {{"Time_values", Time_values.size()},
                  {"Bullets_Values", Bullets_Values.size()},
                  {"BottlesPerLevels_Values", BottlesPerLevels_Values.size()}};
    for (const auto& a : arrays) {
        if (a.size < count) {
            abortLevel(std::string(a.name) + " has " + std::to_string(a.size) + " entries for " +
                       std::to_string(count) + " levels");
            return false;
        }
    }
    if (!Levels[static_cast<std::size_t>(level - 1)]) {
        abortLevel("the object of level " + std::to_string(level) + " is missing");
        return false;
    }
    return true;
}

void GameManager::onStart() {
    if (aborted_) return;
    // Until this is set, onUpdate, Check_Targets and noteShot do nothing, so nothing can act on
    // limits that have not been loaded yet.
    started_ = true;
    Check_GameState = GameStates::InGame;
    const std::size_t i = static_cast<std::size_t>(Level_Present - 1);
    levelTime = static_cast<float>(Time_values[i]);
    timeLimitAtEnd = Time_values[i];
    Bullets_Present = Bullets_Values[i];
    Bottles_Present = BottlesPerLevels_Values[i];
    if (engine::Text* label = BottlesShow_Text.get()) label->text = std::to_string(Bottles_Present);
    if (weaponselector* selector = weaponselector::Instance.get()) {
        selector->showMagazine(Bullets_Present);
    }
    // The player sees this controller's clock; the countdown component keeps the same time so
    // that neither ends the level before the other.
    if (TimerScript* clock = TimerScript::myScript.get();
        clock != nullptr && clock->TimeType == TimerScript::TimeTypes::Decrement) {
        clock->TimeInSec = levelTime;
    }
    showClock();
    engine::setActive(Controls_UI, true);
    engine::setActive(Pause_UI, false);
    engine::setActive(prelevelfail, false);
    engine::setActive(doctor_WarningPopup, false);
    // Comes after started_ is set and the popups are hidden; this is what sets the clock going.
    refreshClocks();
    // A level without a recommendation gets 0, which never exceeds a gun index of 0 or more, so no
    // warning opens.
    const int recommended = i < recommendedGuns.size() ? recommendedGuns[i] : 0;
    // Last, because the lines above hide the warning popup and start the clock, and the warning
    // has to undo both. With gun 0 and a recommendation of 2 it opens showing the second text.
    if (recommended > Gun_Present) OpenDoctorWarning(recommended);
}

// Ends a level that cannot be played. A repeated call logs its reason but does not load the scene
// again.
void GameManager::abortLevel(const std::string& why) {
    engine::log::error("GameManager:: the level cannot be played: " + why);
    if (aborted_) return;
    // Set before refreshClocks, which reads it to stop both clocks.
    aborted_ = true;
    Check_GameState = GameStates::None;
    isPrelf = false;
    cancelInvoke();
    refreshClocks();
    scenes::load(world(), scenes::kLevelSelection);
}

// --- Per frame ---

void GameManager::onUpdate() {
    if (!started_ || aborted_) return;
    if (engine::Input* input = engine::Input::find(world());
        input != nullptr && input->getKeyDown("Delete")) {
        // The desktop's fire button: it fires when the on-screen one could, and only then, or
        // a shot behind a popup could win a level whose clock had run out.
        Shoot_Now();
    }
    const float dt = world().time().deltaTime;
    if (isPrelf) {
        if (engine::Image* bar = progressbar.get()) {
            bar->fillAmount -= kBarPerSecond * dt;
            if (bar->fillAmount <= 0.0f) loadFailScreen();
        }
    }
    if (isTimerStart) {
        levelTime -= dt;
        showClock();
    }
    if (levelTime <= 0.0f && !targetreached) {
        isTimerStart = false;
        LevelFail_M();
    }
}

void GameManager::showClock() {
    // Rounded up, so 00:00 appears only when the time is really gone: 59.2 seconds show as 01:00
    // and 0.3 as 00:01.
    const int c = static_cast<int>(std::ceil(levelTime));
    min = c / 60;
    Sec = c % 60;
    engine::Text* label = timerText.get();
    if (label == nullptr) return;
    char buf[32];
    std::snprintf(buf, sizeof buf, "%02d:%02d", min, Sec);
    label->text = buf;
}

// Works out both clocks' running state from the flags instead of switching them by hand, so
// closing one popup cannot restart time while another reason to hold it remains.
void GameManager::refreshClocks() {
    const bool run = started_ && !clocksHeld();
    isTimerStart = run;
    if (TimerScript* clock = TimerScript::myScript.get()) clock->TimerCanRun = run;
}

// Pausing is not among the reasons: PuaseCome_M stops the world's time scale instead.
bool GameManager::clocksHeld() const {
    return aborted_ || targetreached || offerOpen_ || warningOpen_ || cardOpen_;
}

// --- Shots and bottles ---

void GameManager::Shoot_Now() {
    // Paused, offering a second chance or behind the doctor's popups, the fire button is hidden.
    if (Check_GameState != GameStates::InGame || !started_ || aborted_ || offerOpen_ ||
        warningOpen_ || cardOpen_) {
        engine::log::debug("Shoot_Now:: not in play; no shot");
        return;
    }
    engine::log::debug("GameManager:: fire");
    if (genericShooter* gun = genericShooter::Instance.get()) gun->fire();
}

// Compares the bottles shot so far with the level's quota. With a quota of 5, a count of 3 shows
// "3/5" and returns; a count of 5 or more wins.
void GameManager::Check_Targets() {
    if (!started_ || aborted_) return;
    const int quota = BottlesPerLevels_Values[static_cast<std::size_t>(Level_Present - 1)];
    if (engine::Text* label = BottlesShow_Text.get()) {
        label->text = std::to_string(ShotBottlesCount) + "/" + std::to_string(quota);
    }
    if (ShotBottlesCount < quota) return;
    // Only the first time, so a bottle broken after the quota does not change the time left that
    // goes into the record.
    if (!targetreached) timeLeftAtEnd = std::max(0.0f, levelTime);
    targetreached = true;
    // Both clocks: the countdown component would otherwise end the level in the half second
    // before the complete screen.
    refreshClocks();
    invoke("LoadLevelComplete", kLevelCompleteDelay);
}

void GameManager::LoadLevelComplete() {
    if (aborted_) return;
    if (alternateFlow) {
        // The alternate flow keeps its own records: its unlocked count and its coin total.
        if (!winRecorded_) {
            winRecorded_ = true;
            const int unlocked =
                prefstore::getInt(StaticVariables::prefs_Lvls, StaticVariables::kDefaultLevels);
            if (Level_Present + 1 > unlocked) {
                prefstore::setInt(StaticVariables::prefs_Lvls, Level_Present + 1);
            }
            prefstore::setInt(
                StaticVariables::TotalCoins,
                engine::saturatingAdd(prefstore::getInt(StaticVariables::TotalCoins, 0),
                                      alternateWinCoins));
            NextLevels_M();
        }
        return;
    }
    // Here rather than at the quota, so the shot that reached it is counted; once, though a
    // bottle past the quota asks for this screen again.
    if (!winRecorded_) {
        winRecorded_ = true;
        records::levelWon(world(),
                          {.level = Level_Present,
                           .shots = shotsFired_,
                           .misses = missedShots_,
                           .secondsLeft = timeLeftAtEnd,
                           .timeLimit = Time_values[static_cast<std::size_t>(Level_Present - 1)],
                           .secondChance = secondChanceGranted_});
    }
    scenes::load(world(), scenes::kLevelComplete);
}

void GameManager::onDestroy() {
    records::flushCounts();
}

// Counts every shot, and a miss as well when no bottle broke: 10 shots with 7 hits leave 3 misses.
// Both counters stop at the largest int instead of overflowing, and misses never exceed shots.
void GameManager::noteShot(bool brokeBottle) {
    if (!started_ || aborted_) return;
    shotsFired_ = engine::saturatingAdd(shotsFired_, 1);
    if (!brokeBottle) missedShots_ = engine::saturatingAdd(missedShots_, 1);
}

void GameManager::EnableVirusMissSound() {
    if (!started_ || aborted_) return;
    const engine::GameObject* sound = virusMissSound.get();
    const engine::GameObject* level = Levels[static_cast<std::size_t>(Level_Present - 1)].get();
    if (sound == nullptr || level == nullptr) return;
    // A new copy for each miss, placed at the level object's position and without rotation.
    world().instantiate(*sound, level->transform().position(), glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
}

// --- Loss and the second chance ---

void GameManager::LevelFail_M() {
    if (aborted_ || offerOpen_) return;  // the offer already answers this loss
    const bool byTime = timeRanOut();
    if (!byTime && !playerDied_ && magazineHoldsBullets()) {
        // Asked for while the magazine was empty; the second chance or a reload has refilled it.
        engine::log::info("LevelFail_M:: the magazine holds bullets again; play goes on");
        return;
    }
    // The fail screen tells the cause of this loss, not of an earlier one in the run.
    StaticVariables::From_Timer = byTime;
    StaticVariables::From_Death = playerDied_;
    timeLeftAtEnd = std::max(0.0f, levelTime);
    if (!secondChanceUsed_ && prelevelfail && !playerDied_) {
        openSecondChance(byTime);
        return;
    }
    engine::setActive(Controls_UI, false);
    loadFailScreen();
}

void GameManager::PlayerDied(float delay) {
    if (aborted_ || targetreached) return;  // a level already won stays won
    playerDied_ = true;
    engine::log::info("GameManager:: the player died; the level is lost");
    invoke("LevelFail_M", delay);
}

void GameManager::loadFailScreen() {
    if (alternateFlow) {
        NextLevels_M();
    } else {
        scenes::load(world(), scenes::kLevelFail);
    }
}

// Either clock at zero is enough. The countdown component counts only in Decrement mode; in
// another mode its time says nothing about a limit.
bool GameManager::timeRanOut() const {
    if (levelTime <= 0.0f) return true;
    const TimerScript* clock = TimerScript::myScript.get();
    return clock != nullptr && clock->TimeType == TimerScript::TimeTypes::Decrement &&
           clock->TimeInSec <= 0.0f;
}

// A reload under way counts as bullets, since they are about to arrive. Without a gun the answer
// is no.
bool GameManager::magazineHoldsBullets() const {
    const genericShooter* gun = genericShooter::Instance.get();
    return gun != nullptr && (gun->currentammo > 0 || gun->isreloading);
}

void GameManager::openSecondChance(bool byTime) {
    engine::log::info(std::string("GameManager:: second chance offered, lost by ") +
                      (byTime ? "time" : "bullets"));
    // Set before refreshClocks so that both clocks stop, and it also makes LevelFail_M ignore
    // further requests while the offer is open.
    offerOpen_ = true;
    secondChanceUsed_ = true;
    isfailedWithTimer = byTime;
    // Out of play: no aiming, no shots until the offer is answered.
    Check_GameState = GameStates::LevelFail;
    refreshClocks();
    engine::setActive(Controls_UI, false);
    cancelInvoke("LevelFail_M");
    engine::setActive(prelevelfail, true);
}

void GameManager::PreLfSuccessEvent() {
    if (aborted_) return;
    isPrelf = false;
    secondChanceGranted_ = true;
    if (engine::Image* bar = progressbar.get()) bar->fillAmount = 1.0f;
    // The video buys a playable level: the clock and the magazine may both have run out
    // within the weapon selector's second, and restoring only the one that ended the level
    // would end it again at once.
    if (isfailedWithTimer || levelTime < kLastSecond) {
        levelTime = kExtraSeconds;
        if (TimerScript* clock = TimerScript::myScript.get()) clock->TimeInSec = kExtraSeconds;
    }
    // After a loss by time a magazine that still holds bullets is left as it is; after a loss by
    // bullets it is always refilled.
    if (!isfailedWithTimer || !magazineHoldsBullets()) {
        if (genericShooter* gun = genericShooter::Instance.get()) gun->SetBulletsInPreLF();
    }
    // Must be cleared before refreshClocks below, or the clocks would stay held after play
    // resumes.
    offerOpen_ = false;
    Check_GameState = GameStates::InGame;
    // Requests the weapon selector queued while the magazine was empty must not end the
    // resumed play.
    cancelInvoke("LevelFail_M");
    engine::setActive(Controls_UI, true);
    engine::setActive(prelevelfail, false);
    refreshClocks();
    showClock();
}

// --- Pause ---

void GameManager::PuaseCome_M() {
    SoundManager::clickIfPresent();
    Check_GameState = GameStates::Pause;
    engine::setActive(Controls_UI, false);
    engine::setActive(Pause_UI, true);
    // The level's flags and clocks are left as they were, so PuaseGo_M only has to restore the
    // time scale for play to go on.
    world().time().timeScale = 0.0f;
}

void GameManager::PuaseGo_M() {
    SoundManager::clickIfPresent();
    Check_GameState = GameStates::InGame;
    engine::setActive(Controls_UI, true);
    engine::setActive(Pause_UI, false);
    world().time().timeScale = 1.0f;
}

void GameManager::Pause_RetryBtnClicked() {
    SoundManager::clickIfPresent();
    world().time().timeScale = 1.0f;
    if (alternateFlow) {
        // The same level again, as the alternate level list would start it.
        StaticVariables::LoadScene = scenes::kAltLevel;
        scenes::loadAsync(world(), scenes::kLoadingPage);
        return;
    }
    scenes::load(world(), scenes::kLevelSelection);
}

void GameManager::Pause_HomeBtnClicked() {
    SoundManager::clickIfPresent();
    world().time().timeScale = 1.0f;
    if (alternateFlow) {
        StaticVariables::LoadScene = scenes::kAltMenu;
        scenes::loadAsync(world(), scenes::kLoadingPage);
        return;
    }
    Loading::open(world(), scenes::kMenu);
}

// --- Doctor warning and card ---

void GameManager::OpenDoctorWarning(int num) {
    engine::GameObject* popup = doctor_WarningPopup.get();
    if (popup == nullptr) {
        // Without its popup nothing could bring the fire button back.
        engine::log::warn("GameManager:: no doctor warning popup authored");
        return;
    }
    // The fire button and the clocks are held together until DoctorWarning_PlayBtnClicked gives
    // both back.
    engine::setActive(shootBtn, false);
    warningOpen_ = true;
    refreshClocks();
    popup->setActive(true);
    popIn(*popup);
    const engine::Handle<engine::GameObject>* texts[] = {&warningText1, &warningText2,
                                                         &warningText3, &warningText4};
    // Shows the text whose number, counted from 1, equals num and hides the rest; a number above 4
    // leaves the popup without a text.
    for (int k = 0; k < 4; ++k)
        engine::setActive(*texts[k], k + 1 == num);
}

void GameManager::DoctorWarning_OkayBtnClicked() {
    SoundManager::clickIfPresent();
    if (alternateFlow) {
        NextLevels_M();  // the alternate menu opens on its gun page
        return;
    }
    LevelCompleteManager::fromLevelComplete = true;
    Loading::open(world(), scenes::kGunShop);
}

void GameManager::DoctorWarning_PlayBtnClicked() {
    SoundManager::clickIfPresent();
    engine::setActive(doctor_WarningPopup, false);
    engine::setActive(shootBtn, true);
    warningOpen_ = false;
    refreshClocks();
}

void GameManager::LoadDoctorPopup() {
    // Set before the card is asked for, so time is already stopped whether a card appears or the
    // level selection loads.
    cardOpen_ = true;
    refreshClocks();
    if (DoctorScript* card = DoctorScript::instance.get()) {
        card->ShowDoctorPopup();
    } else {
        engine::log::warn("GameManager:: no doctor card registered");
    }
}

// --- Other ways out ---

void GameManager::NextLevels_M() {
    SoundManager::clickIfPresent();
    StaticVariables::Is_ShowGuns = true;
    // Back to the alternate flow's own menu, which opens on its gun page: the main menu would
    // neither hold that page nor clear the flag.
    StaticVariables::LoadScene = scenes::kAltMenu;
    scenes::loadAsync(world(), scenes::kLoadingPage);
}

// Only stores the two test choices; it neither loads a scene nor changes the level being played.
void GameManager::Test_LevelsAndGuns() {
    SoundManager::clickIfPresent();
    StaticVariables::my_levelSelected = TestLevel;
    StaticVariables::my_gunSelected = TestGun;
}

}  // namespace game
