#pragma once
// The cross-promotion component: the maker's other games as a menu icon, a panel and a level-end
// advert. It lives across scenes; pages reach it through `instance`, which stays empty in runs
// without one, and every caller then does nothing.
//
// What it promotes comes from the local copy of the game document, read once, 1.5 s after it
// starts: the copy an earlier run left, or this run's if its download was quicker. Until then
// (and for good when there is no readable copy) the widgets keep their authored placeholders and
// neither the icon nor the level-end advert shows. Texts from the document are shown as plain
// single lines: controls, line breaks and direction overrides are dropped.

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "game/remote/PictureDownload.h"

namespace engine {
class GameObject;
class Image;
class Text;
}  // namespace engine

namespace game {

class ORVENMoreGames : public engine::Component {
public:
    static inline engine::Handle<ORVENMoreGames> instance;

    static constexpr float kReadDelay = 1.5f;     // seconds after start before the copy is read
    static constexpr float kSlideSeconds = 0.6f;  // one page of the panel to the next
    static constexpr int kGames = 4;
    // A screen may mark where its level-end advert goes with an empty element of this name,
    // placed directly on its canvas: the advert takes its anchors, pivot and position (and
    // keeps its own size). Without one the advert keeps its authored place.
    static constexpr std::string_view kLcAdSlot = "LcAdSlot";

    std::string playStoreMGLink;  // the maker's page of games in the store

    // --- From the game document ---
    std::string LcAdLink;
    // 1 shows the level-end advert and the menu's promotion icon; 0 (neither) until read.
    int showLcAd = 0;
    std::string MoreGamesImgLink1, MoreGamesImgLink2, MoreGamesImgLink3, MoreGamesImgLink4;
    std::string GameTitleName1, GameTitleName2, GameTitleName3, GameTitleName4;
    std::string GameTagLine1, GameTagLine2, GameTagLine3, GameTagLine4;
    std::string GameDescription1, GameDescription2, GameDescription3, GameDescription4;

    // --- Widgets ---
    engine::Handle<engine::GameObject> lcAdObj;  // the level-end advert
    engine::Handle<engine::Image> LcAdImg;
    // The menu's promotion icons, each with its picture on its own object.
    std::vector<engine::Handle<engine::GameObject>> moreGamesIcon;
    engine::Handle<engine::GameObject> moreGamesObj;  // the panel
    // The strip that slides in it; its children are the four pages in order. Only the page on
    // show is active, the others join it while the strip slides.
    engine::Handle<engine::GameObject> allMoreGames;
    engine::Handle<engine::Image> MoreGamesImg1, MoreGamesImg2, MoreGamesImg3, MoreGamesImg4;
    engine::Handle<engine::Text> gameName1Text, gameName2Text, gameName3Text, gameName4Text;
    engine::Handle<engine::Text> gametag1Txt, gametag2Txt, gametag3Txt, gametag4Txt;
    engine::Handle<engine::Text> gameDesc1Txt, gameDesc2Txt, gameDesc3Txt, gameDesc4Txt;
    std::vector<engine::Handle<engine::Image>> dotObj;  // one per page
    std::vector<int> val;  // the strip's local x, in canvas units, that shows each page
    engine::Color dotWhiteClr{1.0f, 1.0f, 1.0f, 1.0f};  // the current page's dot
    engine::Color dotBlackClr{0.0f, 0.0f, 0.0f, 1.0f};  // the others

    int randNum = 0;  // the icon on show
    int index = 0;    // the panel's page, 0 to 3

    // Runs `service` on the live promotion object; nothing when there is none, which is how
    // every page reaches it.
    template <class... Params, class... Args>
    static void ifLive(void (ORVENMoreGames::*service)(Params...), Args&&... args) {
        if (ORVENMoreGames* live = instance.get()) (live->*service)(std::forward<Args>(args)...);
    }

    static void describe(engine::TypeBuilder<ORVENMoreGames>& t);

    void onCreate() override;
    void onStart() override;
    void onUpdate() override;

    // Reads the local copy of the game document (nothing when there is none).
    void GetMoreGamesDataFromXML();
    // The same read on the copy's text: stores each value in document order, starting each
    // picture download as its address is read, and stops at the first missing or malformed one,
    // keeping what it stored. The page texts are set only when the whole read held. True then.
    bool readPromotion(std::string_view text);
    void SetGameDetailsFromXMl();

    // Online: hides every promotion icon and, with showLcAd 1, shows one chosen at random.
    // Offline the icons stay as they are.
    void EnableRandomMGIcon();
    // Hides the promotion icon on show; an index outside the icons hides nothing.
    void DisableRandomMGIcon();
    // Online with showLcAd 1: shows the level-end advert, where the screen's slot says.
    void ShowLCAd();
    void DisableLCAd();
    void LcAdClicked();

    // Opens the panel on game `num` (1 to 4) from its icon.
    void MGIconClicked(int num);
    void Mg1Clicked();
    void Mg2Clicked();
    void Mg3Clicked();
    void Mg4Clicked();
    void NextBtnClicked();
    void PrevBtnClicked();
    // Closes the panel and picks a new icon.
    void CloseBtn();
    void TweenMoreGames(int myIndex);
    void EnableDotObj(int dot);

    std::size_t picturesInFlight() const { return pictures_.inFlight(); }

private:
    void downloadPicture(const std::string& url, engine::Handle<engine::Image> target);
    // Activates the strip's page `page` alone; -1 activates them all.
    void showPages(int page);
    // Puts the level-end advert on the live screen's slot, or back where it was authored.
    void placeLcAd();

    struct Placement {
        glm::vec2 anchorMin{0.5f}, anchorMax{0.5f}, pivot{0.5f};
        glm::vec3 position{0.0f};
    };
    std::optional<Placement> authoredLcAd_;  // kept when first moved
    void open(const std::string& address);

    PictureDownloads pictures_;
};

}  // namespace game
