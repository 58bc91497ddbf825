/*
 * Plays the game's levels in order with the bot, working the real screens between them, and
 * provides the watch that decides when a level is over and how it went. runAutoplay can first give
 * the bot a person's traits; runAutoplayAll then loops over the levels. In each round enterLevel
 * taps from the level selection into the level, the world is stepped while LevelWatch says it is
 * still on, and leaveLevelComplete taps back. LevelWatch needs begin once the level scene is
 * loaded, then playing before each frame, because that call also notes the bullets left. The first
 * lost level or failed screen ends the run.
 */
#include "app/AutoplayRun.h"

#include <cstddef>
#include <cstdio>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>

#include "app/Options.h"
#include "engine/core/World.h"
#include "engine/prefs/Prefs.h"
#include "engine/scene/SceneManager.h"
#include "engine/script/Script.h"
#include "engine/script/ScriptRunner.h"
#include "engine/ui/UiSystem.h"
#include "game/level/AutoplayBot.h"
#include "game/level/GameManager.h"
#include "game/level/HumanPlayer.h"
#include "game/rewards/DailyBonusController.h"
#include "game/screens/LevelSelectionController.h"
#include "game/state/GameEnumsManager.h"
#include "game/state/Scenes.h"
#include "game/state/StaticVariables.h"
#include "game/weapon/genericShooter.h"

namespace app {

namespace {

constexpr int kExitOk = 0;
// A level the bot lost, as against a screen it could not get through, which gives kExitStartup.
constexpr int kExitFailed = 1;
constexpr int kExitStartup = 2;
// Beyond its own clock a level may take this long (second-chance page, end delays) before the
// run gives it up.
constexpr double kLevelGraceSeconds = 30.0;
// Long enough on the level complete screen for its coins, stars and page action.
constexpr const char* kCompleteScreenWait = "wait 1.6\n";
// Has to match the level selection's layout, since enterLevel works out from it how many pages to
// turn.
constexpr int kIconsPerPage = 10;

// The script line that waits at most `seconds` for `scene`.
std::string untilScene(std::string_view scene, int seconds) {
    return "until scene " + std::string(scene) + " " + std::to_string(seconds) + "\n";
}

// Taps and waits through the real screens with the headless script runner.
class ScreenDriver {
public:
    ScreenDriver(engine::World& world, engine::SceneManager& scenes, engine::Prefs& prefs,
                 std::ostream& err)
        : world_(world), runner_(world, scenes, prefs), err_(err) {}

    // Runs `steps` to their end before returning. False means that the text did not parse or that
    // the runner gave a status other than 0; in both cases `err_` was passed along for the reason.
    bool play(const std::string& steps) {
        std::string error;
        const std::optional<engine::Script> script = engine::parseScript(steps, "autoplay", error);
        if (!script) {
            err_ << "bottle-range: " << error << "\n";
            return false;
        }
        return runner_.run(*script, err_) == 0;
    }
    // Without a UI system nothing counts as visible.
    bool visible(const char* name) const {
        const engine::UiSystem* ui = engine::UiSystem::find(world_);
        return ui != nullptr && ui->findVisibleElement(name) != nullptr;
    }

private:
    engine::World& world_;
    engine::ScriptRunner runner_;
    std::ostream& err_;
};

// The daily bonus that opens over the level selection once a day: collected, as a player
// would, so it no longer covers the icons.
bool collectDailyBonus(ScreenDriver& screens) {
    // The wait gives the bonus time to open. When it is not on show there is nothing to collect,
    // and that counts as success.
    if (!screens.play("wait 0.8\n") || !screens.visible("DailyBonusObj")) return true;
    for (int day = 1; day <= game::DailyBonusController::kDays; ++day) {
        const std::string collect = "BtnCollect" + std::to_string(day);
        // Days whose button is not on show are passed over; the first visible one is collected and
        // its message closed.
        if (!screens.visible(collect.c_str())) continue;
        return screens.play("tap " + collect + "\nwait 0.5\ntap DailyRewardColectd_Okaybtn\n");
    }
    return true;
}

// From the level selection into level `n`: its page, its icon, the gun shop with the pistol.
bool enterLevel(ScreenDriver& screens, int n) {
    // Has to come first, as an open bonus would cover the icon tapped below.
    if (!collectDailyBonus(screens)) return false;
    std::string steps;
    // Turns pages counting from the first one: level 10 needs no tap, level 11 one and level 21
    // two.
    for (int page = 1; page <= (n - 1) / kIconsPerPage; ++page)
        steps += "tap NextBtn\n";
    steps += "tap LevelIcon" + std::to_string(n) + "\n" + untilScene(game::scenes::kGunShop, 5) +
             "wait 0.1\n";
    if (!screens.play(steps)) return false;
    // A hint puts a gun the player does not own on show; the bot keeps to the pistol.
    if (screens.visible("OkayBtn") && !screens.play("tap OkayBtn\n")) return false;
    // Steps back through the guns until one offers selectBtn. It stops early when prevBtn is gone,
    // and after 8 taps at the latest, so the shop cannot hold the run for good.
    for (int step = 0; !screens.visible("selectBtn") && screens.visible("prevBtn") && step < 8;
         ++step) {
        if (!screens.play("tap prevBtn\nwait 0.3\n")) return false;
    }
    // Success means the level scene was reached, which LevelWatch::begin relies on to find the
    // level's clock.
    return screens.play("tap selectBtn\n" + untilScene(game::scenes::kLevel, 10));
}

// From the level complete screen of level `n` back to the level selection; an even level's
// doctor card is read and closed on the way.
bool leaveLevelComplete(ScreenDriver& screens, int n) {
    std::string steps = "tap NextBtn\n";
    if (n % 2 == 0) steps += "wait 0.1\ntap CloseBtn\n";
    steps += untilScene(game::scenes::kLevelSelection, 5);
    return screens.play(steps);
}

}  // namespace

void LevelWatch::begin(int n) {
    level_ = n;
    const game::GameManager* level = game::GameManager::Instance.get();
    // An `n` of 0 wraps to a huge index, fails the size check below and gets a clock of 0.0, as a
    // level past the end of the table does.
    const auto i = static_cast<std::size_t>(n - 1);
    const double clock =
        level != nullptr && i < level->Time_values.size() ? level->Time_values[i] : 0.0;
    // Turns seconds into frames: a 60 second level gets 90 seconds, about 4500 frames if a frame
    // were 0.02 seconds. The limit ends the loop even when the level never leaves its scene.
    frameLimit_ = static_cast<long long>((clock + kLevelGraceSeconds) /
                                         static_cast<double>(engine::kScriptFrameTime));
    // Starts from the full count, so a play in which no gun was ever seen reports 0 bullets used.
    bulletsLeft_ = game::GameManager::Bullets_Present;
}

bool LevelWatch::playing(const engine::SceneManager& scenes, long long frame) {
    // Noted on every call, before the checks, because the gun may be gone once the level is left;
    // the last count seen then stays for line.
    if (const game::genericShooter* gun = game::genericShooter::Instance.get())
        bulletsLeft_ = gun->currentammo;
    // `frame` is the caller's own count and has to start from 0 at begin, or the limit is wrong.
    return frame < frameLimit_ && scenes.activeScene() == game::scenes::kLevel;
}

bool LevelWatch::ended(const engine::SceneManager& scenes) {
    // A level given up at the frame limit has not ended in this sense, as its scene is still
    // active.
    return scenes.activeScene() != game::scenes::kLevel;
}

bool LevelWatch::won(const engine::SceneManager& scenes) {
    // Every other scene counts as not won, including the level scene itself after a time-out.
    return scenes.activeScene() == game::scenes::kLevelComplete;
}

std::string LevelWatch::line(bool won) const {
    char seconds[32];
    std::snprintf(seconds, sizeof seconds, "%.1f", game::GameManager::timeLeftAtEnd);
    // Bullets used are the starting count less the last one seen: 12 at the start and 5 left give
    // 7.
    return "level " + std::to_string(level_) + ": " + (won ? "won" : "lost") + ", bullets used " +
           std::to_string(game::GameManager::Bullets_Present - bulletsLeft_) + ", seconds left " +
           seconds;
}

std::string LevelWatch::rewards(const engine::Prefs& prefs) const {
    const std::string stars = prefs.getString(game::StaticVariables::LevelStarsNew, std::string());
    const auto slot = static_cast<std::size_t>(level_ - 1);
    // The stored string has one character per level, level 1 first: for level 3 of "321" this
    // prints 1. A level beyond its end prints "?".
    return "stars " + (slot < stars.size() ? std::string(1, stars[slot]) : std::string("?")) +
           ", coins " + std::to_string(game::GameEnumsManager::TotalCoins());
}

int runAutoplayAll(engine::World& world, engine::SceneManager& scenes, engine::Prefs& prefs,
                   std::ostream& out, std::ostream& err) {
    // The bot must already be installed in `world`, as runMain does before it calls runAutoplay.
    game::AutoplayBot* bot = game::AutoplayBot::find(world);
    ScreenDriver screens(world, scenes, prefs, err);
    if (!scenes.loadNow(game::scenes::kMenu) ||
        !screens.play("type inputTxt Bot\ntap Doctor_playerNameOkayBtn\ntap Doctors_OkayBtn\n"
                      "tap PlayBtn\n" +
                      untilScene(game::scenes::kLevelSelection, 5))) {
        err << "bottle-range: the bot could not get from the menu to the level selection\n";
        return kExitStartup;
    }
    const game::LevelSelectionController* selection =
        game::LevelSelectionController::Instance.get();
    // Copied now, because the taps that follow leave the level selection and its controller is not
    // looked at again.
    const int levels = selection != nullptr ? selection->TotalLevelNo : 0;
    if (levels <= 0) {
        err << "bottle-range: the level selection shows no levels\n";
        return kExitStartup;
    }
    LevelWatch watch;
    for (int n = 1; n <= levels; ++n) {
        if (!enterLevel(screens, n)) {
            err << "bottle-range: the bot could not start level " << n << "\n";
            return kExitStartup;
        }
        // Only after enterLevel, when the level scene is loaded. Autoplay is on just for the level
        // itself; the screens around it are tapped by the driver.
        watch.begin(n);
        bot->setAutoplay(true);
        for (long long i = 0; watch.playing(scenes, i); ++i)
            world.step(engine::kScriptFrameTime);
        bot->setAutoplay(false);
        const bool won = LevelWatch::won(scenes);
        // The first loss ends the whole run without trying later levels, and its line carries no
        // rewards.
        if (!won) {
            out << watch.line(false) << "\n";
            return kExitFailed;
        }
        // The rewards printed next are read from the store and the coin total, so the screen must
        // have had time to add them.
        if (!screens.play(kCompleteScreenWait)) return kExitStartup;
        out << watch.line(true) << ", " << watch.rewards(prefs) << "\n";
        if (!leaveLevelComplete(screens, n)) {
            err << "bottle-range: the bot could not leave the level complete screen of level " << n
                << "\n";
            return kExitStartup;
        }
    }
    return kExitOk;
}

int runAutoplay(const Options& options, engine::World& world, engine::SceneManager& scenes,
                engine::Prefs& prefs, std::ostream& out, std::ostream& err) {
    if (options.human) {
        std::string error;
        const std::optional<game::HumanTraits> traits =
            game::readHumanTraits(scenes.assets().resolve(game::kHumanTraitsFile), error);
        game::AutoplayBot* bot = game::AutoplayBot::find(world);
        if (!traits || bot == nullptr) {
            // With the traits read, the bot must be what is missing; otherwise `error` says why
            // the table could not be read.
            err << "bottle-range: " << (traits ? "no bot to play" : error) << "\n";
            return kExitStartup;
        }
        // Without --seed the person's chance starts from 1, the same in each run.
        bot->playLikeAPerson(*traits, options.seed.value_or(1));
    }
    return runAutoplayAll(world, scenes, prefs, out, err);
}

}  // namespace app
