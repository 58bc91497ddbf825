#pragma once
// The cross-promotion component: the maker's other games as a menu icon, a panel and a level-end
// advert. It lives across scenes; pages reach it through `instance`, which stays empty in runs
// without one, and every caller then does nothing.

#include <string>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace engine {
class GameObject;
}  // namespace engine

namespace game {

class ORVENMoreGames : public engine::Component {
public:
    static inline engine::Handle<ORVENMoreGames> instance;

    std::string playStoreMGLink;                 // the maker's page of games in the store
    engine::Handle<engine::GameObject> lcAdObj;  // the level-end advert
    std::vector<engine::Handle<engine::GameObject>> moreGamesIcon;  // the menu's promotion icons
    int randNum = 0;                                                // the icon on show
    // 1 shows the level-end advert and the menu's promotion icon; read from the game
    // document's copy once the promotion panel reads it, 0 (neither) until then.
    int showLcAd = 0;

    // Runs `service` on the live promotion object; nothing when there is none, which is how
    // every page reaches it.
    template <class... Params, class... Args>
    static void ifLive(void (ORVENMoreGames::*service)(Params...), Args&&... args) {
        if (ORVENMoreGames* live = instance.get()) (live->*service)(std::forward<Args>(args)...);
    }

    static void describe(engine::TypeBuilder<ORVENMoreGames>& t);

    void onCreate() override;

    // Online: hides every promotion icon and, with showLcAd 1, shows one chosen at random.
    // Offline the icons stay as they are.
    void EnableRandomMGIcon();
    // Hides the promotion icon on show; an index outside the icons hides nothing.
    void DisableRandomMGIcon();
    // Online with showLcAd 1: shows the level-end advert.
    void ShowLCAd();
    void DisableLCAd();
};

}  // namespace game
