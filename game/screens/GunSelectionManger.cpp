/*
 * Steps through a row of guns by a 1-based number and decides, for the one on show, whether to
 * offer play, purchase and videos, or sharing. The stepping methods change CurrentGun, then two
 * refreshers redraw the page: Check_CurrentGun() the buttons and labels, CheckToShowPresentGun()
 * the model and bars. Buying, finishing the videos and sharing all end in own(), which rewrites
 * the stored string of owned guns. The refreshers must run after it, because nothing here watches
 * the store.
 */
#include "game/screens/GunSelectionManger.h"

#include <algorithm>
#include <charconv>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/remote/ORVENConfigs.h"
#include "game/screens/LevelSelectionManager.h"
#include "game/state/CashUpdateManager.h"
#include "game/state/DigitString.h"
#include "game/state/PrefStore.h"
#include "game/state/RS_SetPrefsHash.h"
#include "game/state/StaticVariables.h"

namespace game {
namespace {

// Splits at each '_' and keeps empty pieces, so field positions stay true: "3__5" gives "3", ""
// and "5", and an empty string gives one empty field. The views point into the text behind
// `counts`, which must outlive them.
std::vector<std::string_view> fields(std::string_view counts) {
    std::vector<std::string_view> out;
    std::size_t start = 0;
    while (true) {
        const std::size_t end = counts.find('_', start);
        out.push_back(counts.substr(start, end == std::string_view::npos ? end : end - start));
        if (end == std::string_view::npos) return out;
        start = end + 1;
    }
}

// The whole field must be a number: "5" gives 5, while "", "5x" and a value too large for int give
// nothing.
std::optional<int> number(std::string_view field) {
    int value = 0;
    const auto [end, ec] = std::from_chars(field.data(), field.data() + field.size(), value);
    if (ec != std::errc() || end != field.data() + field.size()) return std::nullopt;
    return value;
}

// A gun without an entry gets an empty bar. For gun 0 the index wraps to a huge value, but the
// range test keeps it from being used.
float valueAt(const std::vector<float>& values, int gun) {
    const auto i = static_cast<std::size_t>(gun - 1);
    return gun >= 1 && i < values.size() ? values[i] : 0.0f;
}

// Written only where the key is missing: through the surviving preference keeper when the run
// has one, else here with the same rule (a menu begun directly, without the first scene).
void setIfMissing(std::string_view key, std::string_view value) {
    if (RS_SetPrefsHash* keeper = RS_SetPrefsHash::myScript.get()) {
        keeper->SetHashPrefs_String(key, value);
    } else if (!prefstore::hasKey(key)) {
        prefstore::setString(key, value);
    }
}

}  // namespace

void GunSelectionManger::describe(engine::TypeBuilder<GunSelectionManger>& t) {
    t.field("MyGuns", &GunSelectionManger::MyGuns);
    t.field("GunPrices", &GunSelectionManger::GunPrices);
    t.field("GunVideoCount", &GunSelectionManger::GunVideoCount);
    t.field("im_SpeedFill", &GunSelectionManger::im_SpeedFill);
    t.field("im_HandlingFill", &GunSelectionManger::im_HandlingFill);
    t.field("im_BrakesFill", &GunSelectionManger::im_BrakesFill);
    t.field("mf_Speedval", &GunSelectionManger::mf_Speedval);
    t.field("mf_Handlingval", &GunSelectionManger::mf_Handlingval);
    t.field("mf_BrakesFill", &GunSelectionManger::mf_BrakesFill);
    t.field("Btn_Play", &GunSelectionManger::Btn_Play);
    t.field("Btn_Buy", &GunSelectionManger::Btn_Buy);
    t.field("Btn_WatchVideo", &GunSelectionManger::Btn_WatchVideo);
    t.field("ShareButton", &GunSelectionManger::ShareButton);
    t.field("Or_Text", &GunSelectionManger::Or_Text);
    t.field("Btn_Next", &GunSelectionManger::Btn_Next);
    t.field("Btn_Prev", &GunSelectionManger::Btn_Prev);
    t.field("Text_Price", &GunSelectionManger::Text_Price);
    t.field("Text_VideoCount", &GunSelectionManger::Text_VideoCount);
    t.field("AvailCash_Text", &GunSelectionManger::AvailCash_Text);
    t.field("MyCam", &GunSelectionManger::MyCam);
    t.method("Check_CurrentGun", &GunSelectionManger::Check_CurrentGun);
    t.method("CheckToShowPresentGun", &GunSelectionManger::CheckToShowPresentGun);
    t.method("Next_Pressed", &GunSelectionManger::Next_Pressed);
    t.method("Prev_Pressed", &GunSelectionManger::Prev_Pressed);
    t.method("CamShake", &GunSelectionManger::CamShake);
    t.method("Check_Buy", &GunSelectionManger::Check_Buy);
    t.method("VideoSucces_UnlockGun", &GunSelectionManger::VideoSucces_UnlockGun);
    t.method("Call_RewardVideo", &GunSelectionManger::Call_RewardVideo);
    t.method("ShareToUnlock_FB", &GunSelectionManger::ShareToUnlock_FB);
    t.method("UnlockGun_FB", &GunSelectionManger::UnlockGun_FB);
    t.method("GunSelected", &GunSelectionManger::GunSelected);
    t.method("ShareForGun", &GunSelectionManger::ShareForGun);
}

// The owned string is indexed from 0, so gun 1 is looked up at index 0. With nothing stored yet,
// the default string answers.
bool GunSelectionManger::owns(int gun) {
    const std::string owned = prefstore::getString(StaticVariables::TotalUnlocked_Gun,
                                                   StaticVariables::kDefaultUnlockedGuns);
    return digits::isOwned(owned, gun - 1);
}

// For "3_x_5", index 2 gives 5, while index 1 (not a number) and index 3 (past the end) both give
// `fallback`.
int GunSelectionManger::countAt(std::string_view counts, std::size_t index, int fallback) {
    const std::vector<std::string_view> f = fields(counts);
    if (index >= f.size()) return fallback;
    return number(f[index]).value_or(fallback);
}

// Takes the string apart, pads it, sets one field and joins it again. With counts "2", index 2,
// value 4 and defaults "3_5_7", field 1 comes from the defaults and the result is "2_5_4". Other
// fields already present are copied unchanged, even when they are no number.
std::string GunSelectionManger::withCount(std::string_view counts, std::size_t index, int value,
                                          std::string_view defaults) {
    std::vector<std::string> f;
    for (std::string_view s : fields(counts))
        f.emplace_back(s);
    const std::vector<std::string_view> d = fields(defaults);
    // Runs until field `index` exists, so the assignment after the loop is in range. A default
    // that is no number is padded as "0" rather than passed on.
    while (f.size() <= index) {
        const std::size_t i = f.size();
        f.emplace_back(i < d.size() && number(d[i]) ? std::string(d[i]) : std::string("0"));
    }
    f[index] = std::to_string(value);
    std::string joined;
    for (std::size_t i = 0; i < f.size(); ++i) {
        if (i > 0) joined += '_';
        joined += f[i];
    }
    return joined;
}

void GunSelectionManger::onCreate() {
    Instance = handle<GunSelectionManger>();
}

void GunSelectionManger::onStart() {
    // The number is static and would otherwise keep the gun of the last visit. Gun 1 has none
    // before it, so Prev starts disabled.
    CurrentGun = 1;
    if (engine::Button* b = Btn_Prev.get()) b->setInteractable(false);
    setIfMissing(StaticVariables::TotalUnlocked_Gun, StaticVariables::kDefaultUnlockedGuns);
    setIfMissing(GunVideoCountPref, GunVideoCount);
    if (CashUpdateManager* cash = CashUpdateManager::Instance.get()) cash->UpdateCash();
    if (engine::Text* label = AvailCash_Text.get()) {
        label->text = std::to_string(CashUpdateManager::GetCoins());
    }
    Check_CurrentGun();
    CheckToShowPresentGun(CurrentGun);
}

// Bounds the stepping: 12 models still stop at gun 10, and 4 models stop at gun 4.
int GunSelectionManger::gunCount() const {
    return std::min(static_cast<int>(MyGuns.size()), kMaxGuns);
}

std::string GunSelectionManger::videoCounts() const {
    return prefstore::getString(GunVideoCountPref, GunVideoCount);
}

// Switches all models off first, so at most one is on afterwards. A number outside the list leaves
// no model on show and the bars empty.
void GunSelectionManger::CheckToShowPresentGun(int gun) {
    for (const engine::Handle<engine::GameObject>& model : MyGuns)
        engine::setActive(model, false);
    const auto i = static_cast<std::size_t>(gun - 1);
    if (gun >= 1 && i < MyGuns.size()) engine::setActive(MyGuns[i], true);
    if (engine::Image* bar = im_BrakesFill.get()) bar->fillAmount = valueAt(mf_BrakesFill, gun);
    if (engine::Image* bar = im_HandlingFill.get()) {
        bar->fillAmount = valueAt(mf_Handlingval, gun);
    }
    if (engine::Image* bar = im_SpeedFill.get()) bar->fillAmount = valueAt(mf_Speedval, gun);
}

// The three cases exclude each other: an owned gun shows Play, the share gun while not owned shows
// only the share button, and any other gun not owned shows the buy and video buttons with Or_Text.
void GunSelectionManger::Check_CurrentGun() {
    const int n = CurrentGun;
    const bool owned = owns(n);
    const bool byShare = !owned && n == kShareGun;
    engine::setActive(Btn_Play, owned);
    engine::setActive(ShareButton, byShare);
    const bool forSale = !owned && !byShare;
    engine::setActive(Btn_WatchVideo, forSale);
    engine::setActive(Btn_Buy, forSale);
    engine::setActive(Or_Text, forSale);
    // Price and video count are written only for a gun on sale; otherwise the labels keep whatever
    // they held.
    if (!forSale) return;
    const auto i = static_cast<std::size_t>(n - 1);
    // A gun without a price entry shows an empty price, and Check_Buy() refuses to sell it.
    if (engine::Text* price = Text_Price.get()) {
        price->text = i < GunPrices.size() ? std::to_string(GunPrices[i]) : "";
    }
    if (engine::Text* videos = Text_VideoCount.get()) {
        videos->text = std::to_string(countAt(videoCounts(), i, 0));
    }
}

// With 3 guns, a press on gun 2 moves to gun 3, enables Prev and then disables Next. At the last
// gun the number stays put, though the camera still shakes and the page is redrawn.
void GunSelectionManger::Next_Pressed() {
    if (CurrentGun < gunCount()) {
        ++CurrentGun;
        CheckToShowPresentGun(CurrentGun);
        if (engine::Button* b = Btn_Prev.get()) b->setInteractable(true);
    }
    // The last gun the page has: Next would do nothing more.
    if (CurrentGun >= gunCount()) {
        if (engine::Button* b = Btn_Next.get()) b->setInteractable(false);
    }
    CamShake();
    Check_CurrentGun();
    CheckToShowPresentGun(CurrentGun);
}

// Mirrors Next_Pressed(): after a step back there is a later gun to return to, so Next is enabled,
// and reaching gun 1 disables Prev.
void GunSelectionManger::Prev_Pressed() {
    if (CurrentGun > 1) {
        --CurrentGun;
        CheckToShowPresentGun(CurrentGun);
        if (engine::Button* b = Btn_Next.get()) b->setInteractable(true);
    }
    if (CurrentGun <= 1) {
        if (engine::Button* b = Btn_Prev.get()) b->setInteractable(false);
    }
    CamShake();
    Check_CurrentGun();
    CheckToShowPresentGun(CurrentGun);
}

// Only x is given an amplitude; y gets 0. Without a camera or tweens the step still happens, just
// without the shake.
void GunSelectionManger::CamShake() {
    engine::GameObject* cam = MyCam.get();
    engine::Tweens* tweens = engine::Tweens::find(world());
    if (cam == nullptr || tweens == nullptr) return;
    engine::TweenParams params;
    params.time = kShakeTime;
    params.ease = engine::Ease::Linear;
    tweens->shakePosition(*cam, engine::Axes::x(kShakeX).withY(0.0f), std::move(params));
}

// Converts the 1-based gun to the string's 0-based index and stores the reworked string. It does
// not touch the page, so callers refresh afterwards.
void GunSelectionManger::own(int gun) {
    const std::string owned = prefstore::getString(StaticVariables::TotalUnlocked_Gun,
                                                   StaticVariables::kDefaultUnlockedGuns);
    prefstore::setString(StaticVariables::TotalUnlocked_Gun, digits::withOwned(owned, gun - 1));
}

// Every refusal returns before anything changes: a gun already owned, one without a price entry,
// or too few coins. At a price of 500, exactly 500 coins are enough.
void GunSelectionManger::Check_Buy() {
    const int n = CurrentGun;
    const auto i = static_cast<std::size_t>(n - 1);
    if (owns(n) || n < 1 || i >= GunPrices.size()) return;
    const int price = GunPrices[i];
    if (CashUpdateManager::GetCoins() < price) return;
    CashUpdateManager* cash = CashUpdateManager::Instance.get();
    // Must come before own(): the coins are taken through this object, so going on without it
    // would give the gun away for nothing.
    if (cash == nullptr) {
        engine::log::warn("GunSelectionManger:: no coin counter on the page; nothing bought");
        return;
    }
    cash->SetCoins(-price);
    // Recorded before the refresh, since Check_CurrentGun() reads ownership back from the store to
    // swap the sale buttons for Play.
    own(n);
    Check_CurrentGun();
    CheckToShowPresentGun(n);
    cash->UpdateCash();
}

// Counts one video for the gun on show. With "0_3_5" stored and gun 3 on show, 5 becomes 4 and
// "0_3_4" is stored; the gun becomes owned once its count reaches 0.
void GunSelectionManger::VideoSucces_UnlockGun() {
    const int n = CurrentGun;
    if (n < 1) return;
    const auto i = static_cast<std::size_t>(n - 1);
    const std::string counts = videoCounts();
    // If the stored field is missing or unreadable, counting starts from the authored default for
    // this gun.
    const int left = countAt(counts, i, countAt(GunVideoCount, i, 0)) - 1;
    prefstore::setString(GunVideoCountPref, withCount(counts, i, left, GunVideoCount));
    if (engine::Text* videos = Text_VideoCount.get()) videos->text = std::to_string(left);
    // Until the last video only the count changes, and its label is already written; the buttons
    // need a refresh only when ownership changes.
    if (left <= 0) {
        own(n);
        Check_CurrentGun();
        CheckToShowPresentGun(n);
    }
}

// Any type other than 1 is ignored.
void GunSelectionManger::Call_RewardVideo(int videotype) {
    if (videotype == 1) VideoSucces_UnlockGun();
}

void GunSelectionManger::ShareToUnlock_FB() {}

// Unlocks kShareGun whichever gun is on show, then redraws CurrentGun, which may be a different
// one.
void GunSelectionManger::UnlockGun_FB() {
    own(kShareGun);
    Check_CurrentGun();
    CheckToShowPresentGun(CurrentGun);
}

void GunSelectionManger::ShareForGun() {
    ORVENConfigs::ifLive(&ORVENConfigs::ShareOurGame);
    UnlockGun_FB();
}

// Hands on the choice through a static, still 1-based, so it outlasts this page. A missing level
// list does not stop the choice from being recorded.
void GunSelectionManger::GunSelected() {
    StaticVariables::my_gunSelected = CurrentGun;
    if (LevelSelectionManager* list = LevelSelectionManager::Instance.get()) list->HighLight();
}

}  // namespace game
