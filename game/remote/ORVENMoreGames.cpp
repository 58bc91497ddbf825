/*
 * Promotes the maker's other games: an advert, a set of small icons of which one is shown at a
 * time, and a sliding page with one panel per game. Shortly after start it reads the local copy of
 * the game document, stores the links and texts, starts the picture downloads and fills the
 * labels. Showing the advert or an icon needs both a reachable network and the document's switch
 * at 1. An icon, the next and previous buttons and the dots share one zero-based index, which
 * picks the strip's position, the panel left active and the highlighted dot.
 */
#include "game/remote/ORVENMoreGames.h"

#include <array>
#include <cstddef>
#include <fstream>
#include <iterator>
#include <sstream>

#include "engine/app/SystemShell.h"
#include "engine/core/GameObject.h"
#include "engine/core/Utf8.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/remote/ConfigReading.h"
#include "game/remote/ORVENConfigs.h"
#include "game/state/SoundManager.h"

namespace game {

namespace {

// The same copy the configuration keeps is a few kilobytes; a file far larger is not one.
constexpr std::streamsize kMaxCopyBytes = std::streamsize{256} << 10;

// Counts as offline when no configuration object is live, so adverts and icons are not switched on
// without one.
bool online() {
    const ORVENConfigs* configs = ORVENConfigs::instance.get();
    return configs != nullptr && configs->isWifi_OR_Data_Availble();
}

// An empty label handle is skipped, so a scene may leave out some labels. The text comes from a
// downloaded document and goes through cleanLine before it is displayed.
void setText(const engine::Handle<engine::Text>& label, std::string_view text) {
    if (engine::Text* t = label.get()) t->text = engine::utf8::cleanLine(text);
}

// Game N's members, so the four games are read and shown by one loop.
struct GameMembers {
    std::string ORVENMoreGames::*link;
    std::string ORVENMoreGames::*title;
    std::string ORVENMoreGames::*tagLine;
    std::string ORVENMoreGames::*description;
    engine::Handle<engine::Image> ORVENMoreGames::*picture;
    engine::Handle<engine::Text> ORVENMoreGames::*titleText;
    engine::Handle<engine::Text> ORVENMoreGames::*tagText;
    engine::Handle<engine::Text> ORVENMoreGames::*descriptionText;
};

using M = ORVENMoreGames;
// Row n belongs to game n + 1, the number readPromotion builds the element names from, so the rows
// must stay in game order. Each row follows the field order of GameMembers; several neighbouring
// fields have the same type, so two swapped entries would still compile and show the wrong text.
const std::array<GameMembers, ORVENMoreGames::kGames> kGameMembers{{
    {&M::MoreGamesImgLink1, &M::GameTitleName1, &M::GameTagLine1, &M::GameDescription1,
     &M::MoreGamesImg1, &M::gameName1Text, &M::gametag1Txt, &M::gameDesc1Txt},
    {&M::MoreGamesImgLink2, &M::GameTitleName2, &M::GameTagLine2, &M::GameDescription2,
     &M::MoreGamesImg2, &M::gameName2Text, &M::gametag2Txt, &M::gameDesc2Txt},
    {&M::MoreGamesImgLink3, &M::GameTitleName3, &M::GameTagLine3, &M::GameDescription3,
     &M::MoreGamesImg3, &M::gameName3Text, &M::gametag3Txt, &M::gameDesc3Txt},
    {&M::MoreGamesImgLink4, &M::GameTitleName4, &M::GameTagLine4, &M::GameDescription4,
     &M::MoreGamesImg4, &M::gameName4Text, &M::gametag4Txt, &M::gameDesc4Txt},
}};

}  // namespace

// The values read from the document, such as the links and titles, are not registered here, nor is
// the run state such as the current index. The names are plain strings, and onStart refers to one
// of them by its text.
void ORVENMoreGames::describe(engine::TypeBuilder<ORVENMoreGames>& t) {
    t.field("playStoreMGLink", &M::playStoreMGLink);
    t.field("showLcAd", &M::showLcAd);
    t.field("lcAdObj", &M::lcAdObj);
    t.field("LcAdImg", &M::LcAdImg);
    t.field("moreGamesIcon", &M::moreGamesIcon);
    t.field("moreGamesObj", &M::moreGamesObj);
    t.field("allMoreGames", &M::allMoreGames);
    t.field("MoreGamesImg1", &M::MoreGamesImg1);
    t.field("MoreGamesImg2", &M::MoreGamesImg2);
    t.field("MoreGamesImg3", &M::MoreGamesImg3);
    t.field("MoreGamesImg4", &M::MoreGamesImg4);
    t.field("gameName1Text", &M::gameName1Text);
    t.field("gameName2Text", &M::gameName2Text);
    t.field("gameName3Text", &M::gameName3Text);
    t.field("gameName4Text", &M::gameName4Text);
    t.field("gametag1Txt", &M::gametag1Txt);
    t.field("gametag2Txt", &M::gametag2Txt);
    t.field("gametag3Txt", &M::gametag3Txt);
    t.field("gametag4Txt", &M::gametag4Txt);
    t.field("gameDesc1Txt", &M::gameDesc1Txt);
    t.field("gameDesc2Txt", &M::gameDesc2Txt);
    t.field("gameDesc3Txt", &M::gameDesc3Txt);
    t.field("gameDesc4Txt", &M::gameDesc4Txt);
    t.field("dotObj", &M::dotObj);
    t.field("val", &M::val);
    t.field("dotWhiteClr", &M::dotWhiteClr);
    t.field("dotBlackClr", &M::dotBlackClr);
    t.method("GetMoreGamesDataFromXML", &M::GetMoreGamesDataFromXML);
    t.method("EnableRandomMGIcon", &M::EnableRandomMGIcon);
    t.method("DisableRandomMGIcon", &M::DisableRandomMGIcon);
    t.method("ShowLCAd", &M::ShowLCAd);
    t.method("DisableLCAd", &M::DisableLCAd);
    t.method("LcAdClicked", &M::LcAdClicked);
    t.method("MGIconClicked", &M::MGIconClicked);
    t.method("Mg1Clicked", &M::Mg1Clicked);
    t.method("Mg2Clicked", &M::Mg2Clicked);
    t.method("Mg3Clicked", &M::Mg3Clicked);
    t.method("Mg4Clicked", &M::Mg4Clicked);
    t.method("NextBtnClicked", &M::NextBtnClicked);
    t.method("PrevBtnClicked", &M::PrevBtnClicked);
    t.method("CloseBtn", &M::CloseBtn);
    t.method("TweenMoreGames", &M::TweenMoreGames);
    t.method("EnableDotObj", &M::EnableDotObj);
}

void ORVENMoreGames::onCreate() {
    instance = handle<ORVENMoreGames>();
}

void ORVENMoreGames::onStart() {
    // The read is scheduled once, after a delay, and by method name: the string has to match the
    // one registered in describe.
    invoke("GetMoreGamesDataFromXML", kReadDelay);
}

void ORVENMoreGames::onUpdate() {
    pictures_.poll();
}

void ORVENMoreGames::GetMoreGamesDataFromXML() {
    // An empty folder means that no local copies are kept, so there is nothing to read.
    if (ORVENConfigs::dataFolder.empty()) return;
    const std::string path =
        ORVENConfigs::dataFolder + "/" + std::string(ORVENConfigs::kGameDocumentCopy);
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        engine::log::info("ORVENMoreGames:: no copy of the game document yet; nothing promoted");
        return;
    }
    // One byte more than the limit is requested so that an oversized file can be told from one
    // that just fits: 262144 bytes pass, while 262145 or more are refused without reading the
    // rest. A shorter file ends the read early, and gcount gives the length that the text is cut
    // to.
    std::string text(static_cast<std::size_t>(kMaxCopyBytes) + 1, '\0');
    in.read(text.data(), kMaxCopyBytes + 1);
    text.resize(static_cast<std::size_t>(in.gcount()));
    if (in.gcount() > kMaxCopyBytes) {
        engine::log::warn("ORVENMoreGames:: " + path + " is too large to be the game document");
        return;
    }
    readPromotion(text);
}

// Reads the values in a fixed order and returns false at the first one that fails, keeping what
// was stored before it. If game 3 lacks its tag line, games 1 and 2 already have their links,
// texts and picture downloads, but no icon is fetched and no label changes, because the labels are
// filled only after everything was read.
bool ORVENMoreGames::readPromotion(std::string_view text) {
    config::DocumentReader doc(text, "Tallowfinch", "promotion");
    std::string url;
    if (!doc.text("LCAd", "lcadurl", url)) return false;
    if (!doc.text("LCAd", "lcadlink", LcAdLink)) return false;
    if (!doc.integer("LCAd", "showlcad", showLcAd)) return false;
    // Started only once the advert's link and switch were read too; `url` is then reused for each
    // game's picture.
    downloadPicture(url, LcAdImg);
    for (std::size_t n = 0; n < kGameMembers.size(); ++n) {
        const GameMembers& g = kGameMembers[n];
        // The document counts from 1: n = 0 reads MoreGamesImageUrl1 and its siblings from the
        // element MoreGames1.
        const std::string digit = std::to_string(n + 1);
        const std::string element = "MoreGames" + digit;
        const char* e = element.c_str();
        if (!doc.text(e, ("MoreGamesImageUrl" + digit).c_str(), url)) return false;
        if (!doc.text(e, ("MoreGamesImageLink" + digit).c_str(), this->*g.link)) return false;
        if (!doc.text(e, ("GameTitleName" + digit).c_str(), this->*g.title)) return false;
        if (!doc.text(e, ("GameTagLine" + digit).c_str(), this->*g.tagLine)) return false;
        if (!doc.text(e, ("GameDescription" + digit).c_str(), this->*g.description)) return false;
        downloadPicture(url, this->*g.picture);
    }
    // All icon addresses are collected before the first download starts, so a missing one leaves
    // every icon's picture as it was.
    std::array<std::string, kGames> icons;
    for (std::size_t n = 0; n < icons.size(); ++n) {
        if (!doc.text("SmallMG_Icons", ("Icon" + std::to_string(n + 1)).c_str(), icons[n])) {
            return false;
        }
    }
    // Stops at the shorter of the two lists, since the scene may hold fewer icon objects than the
    // document names.
    for (std::size_t n = 0; n < icons.size() && n < moreGamesIcon.size(); ++n) {
        engine::GameObject* icon = moreGamesIcon[n].get();
        downloadPicture(icons[n], icon != nullptr ? icon->getComponent<engine::Image>() : nullptr);
    }
    SetGameDetailsFromXMl();
    return true;
}

void ORVENMoreGames::SetGameDetailsFromXMl() {
    for (const GameMembers& g : kGameMembers) {
        setText(this->*g.titleText, this->*g.title);
        setText(this->*g.descriptionText, this->*g.description);
        setText(this->*g.tagText, this->*g.tagLine);
    }
}

void ORVENMoreGames::downloadPicture(const std::string& url, engine::Handle<engine::Image> target) {
    const ORVENConfigs* configs = ORVENConfigs::instance.get();
    pictures_.start(world(), configs != nullptr ? configs->serverBaseAddress : std::string(), url,
                    target);
}

// Offline it returns before touching anything, so the icons stay as they are. Online it hides them
// all first, so at most one is visible afterwards, and none when the switch is not 1.
void ORVENMoreGames::EnableRandomMGIcon() {
    if (!online()) return;
    for (const engine::Handle<engine::GameObject>& icon : moreGamesIcon)
        engine::setActive(icon, false);
    if (showLcAd != 1 || moreGamesIcon.empty()) return;
    randNum = world().random().range(0, static_cast<int>(moreGamesIcon.size()));
    engine::setActive(moreGamesIcon[static_cast<std::size_t>(randNum)], true);
}

void ORVENMoreGames::DisableRandomMGIcon() {
    // The negative test comes first because a negative number cast to size_t would become a huge
    // index.
    if (randNum < 0 || static_cast<std::size_t>(randNum) >= moreGamesIcon.size()) return;
    engine::setActive(moreGamesIcon[static_cast<std::size_t>(randNum)], false);
}

void ORVENMoreGames::ShowLCAd() {
    if (!online() || showLcAd != 1) return;
    // Placed before it is activated, so the advert does not appear at its previous position first.
    placeLcAd();
    engine::setActive(lcAdObj, true);
}

void ORVENMoreGames::placeLcAd() {
    engine::GameObject* ad = lcAdObj.get();
    auto* rect = ad != nullptr ? ad->getComponent<engine::RectTransform>() : nullptr;
    if (rect == nullptr) return;
    // The authored placement is saved once, before the first overwrite below. Without it, a later
    // scene that has no slot would leave the advert where the last slot put it instead of at its
    // own place.
    if (!authoredLcAd_) {
        authoredLcAd_ = Placement{rect->anchorMin, rect->anchorMax, rect->pivot,
                                  ad->transform().localPosition()};
    }
    Placement place = *authoredLcAd_;
    // Both canvases lay out the same reference rectangle, so the slot's place on its canvas is
    // the advert's on this one.
    const engine::GameObject* slot = world().find(kLcAdSlot);
    if (const auto* at = slot != nullptr ? slot->getComponent<engine::RectTransform>() : nullptr) {
        place = {at->anchorMin, at->anchorMax, at->pivot, slot->transform().localPosition()};
    }
    rect->anchorMin = place.anchorMin;
    rect->anchorMax = place.anchorMax;
    rect->pivot = place.pivot;
    ad->transform().setLocalPosition(place.position);
}

void ORVENMoreGames::DisableLCAd() {
    engine::setActive(lcAdObj, false);
}

void ORVENMoreGames::LcAdClicked() {
    engine::log::info("lc ad clicked");
    open(LcAdLink);
}

void ORVENMoreGames::open(const std::string& address) {
    if (engine::SystemShell* shell = engine::SystemShell::find(world()))
        shell->openAddress(address);
}

// `num` counts from 1 while `index` counts from 0: icon 3 gives index 2, which selects val[2], the
// third panel and the third dot. The small icon is hidden while the page is open, and CloseBtn
// picks one again.
void ORVENMoreGames::MGIconClicked(int num) {
    if (num < 1 || num > kGames) {
        engine::log::warn("ORVENMoreGames:: an icon names game " + std::to_string(num) +
                          "; the games are 1 to 4");
        return;
    }
    engine::setActive(moreGamesObj, true);
    DisableRandomMGIcon();
    index = num - 1;
    TweenMoreGames(index);
    EnableDotObj(index);
}

void ORVENMoreGames::Mg1Clicked() {
    open(MoreGamesImgLink1);
}
void ORVENMoreGames::Mg2Clicked() {
    open(MoreGamesImgLink2);
}
void ORVENMoreGames::Mg3Clicked() {
    open(MoreGamesImgLink3);
}
void ORVENMoreGames::Mg4Clicked() {
    open(MoreGamesImgLink4);
}

void ORVENMoreGames::NextBtnClicked() {
    SoundManager::clickIfPresent();
    // Wraps around at the end: with four games, index 3 goes on to 0, and PrevBtnClicked goes from
    // 0 back to 3.
    index = index + 1 > kGames - 1 ? 0 : index + 1;
    TweenMoreGames(index);
    EnableDotObj(index);
}

void ORVENMoreGames::PrevBtnClicked() {
    SoundManager::clickIfPresent();
    index = index - 1 < 0 ? kGames - 1 : index - 1;
    TweenMoreGames(index);
    EnableDotObj(index);
}

void ORVENMoreGames::CloseBtn() {
    SoundManager::clickIfPresent();
    engine::setActive(moreGamesObj, false);
    EnableRandomMGIcon();
}

// Brings panel `myIndex` into view by moving the strip to the local x stored in `val`. An index
// without an entry there is ignored and the strip stays put.
void ORVENMoreGames::TweenMoreGames(int myIndex) {
    engine::GameObject* strip = allMoreGames.get();
    if (strip == nullptr || myIndex < 0 || static_cast<std::size_t>(myIndex) >= val.size()) return;
    engine::Tweens* tweens = engine::Tweens::find(world());
    const auto x = static_cast<float>(val[static_cast<std::size_t>(myIndex)]);
    // Without a tween service the strip jumps to its place, and only the target panel is left
    // active at once.
    if (tweens == nullptr) {
        glm::vec3 at = strip->transform().localPosition();
        at.x = x;
        strip->transform().setLocalPosition(at);
        showPages(myIndex);
        return;
    }
    // All panels are active during the slide, since those between the old and the new position
    // pass through view.
    showPages(-1);
    engine::TweenParams params;
    params.time = kSlideSeconds;
    params.ease = engine::Ease::Linear;
    params.local = true;
    // The page the strip stopped at; a later slide replaces this one and sees to its own.
    params.completed = [self = handle<ORVENMoreGames>(), myIndex] {
        if (ORVENMoreGames* mg = self.get()) mg->showPages(myIndex);
    };
    tweens->moveTo(*strip, engine::Axes::x(x), params);
}

// Child i of the strip is panel i, so the children must be in the same order as `val` and the
// games. A negative page activates them all; page 2 leaves only the third child active.
void ORVENMoreGames::showPages(int page) {
    engine::GameObject* strip = allMoreGames.get();
    if (strip == nullptr) return;
    for (std::size_t i = 0; i < strip->childCount(); ++i) {
        strip->child(i).setActive(page < 0 || static_cast<int>(i) == page);
    }
}

// The dot at the given index gets dotWhiteClr and the others dotBlackClr; an index outside the
// games changes no dot.
void ORVENMoreGames::EnableDotObj(int dot) {
    if (dot < 0 || dot >= kGames) return;
    for (std::size_t i = 0; i < dotObj.size(); ++i) {
        if (engine::Image* image = dotObj[i].get()) {
            image->color = static_cast<int>(i) == dot ? dotWhiteClr : dotBlackClr;
        }
    }
}

}  // namespace game
