// The configuration documents as downloaded: any text is read as far as its rules allow, as
// the game document, as the category document and as the promotion's copy, and whatever was
// stored keeps its promises (a stored interstitial list is a list of finite numbers; a page
// text shown is one plain line).

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/Text.h"
#include "fuzz/FuzzSupport.h"
#include "game/remote/ORVENConfigs.h"
#include "game/remote/ORVENMoreGames.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    engine::World world;
    auto& configs = world.createObject("ORVENConfigs").addComponent<game::ORVENConfigs>();
    const bool whole = configs.GetXMlData(text);
    configs.GetMenuAdAndExitAdsXmlData(text);
    for (float v : configs.adsInPageType)
        fuzz::check(std::isfinite(v), "a stored number is finite");
    auto& promotion = world.createObject("ORVENMoreGames").addComponent<game::ORVENMoreGames>();
    auto& title = world.createObject("gameName1Text").addComponent<engine::Text>();
    promotion.gameName1Text = &title;
    if (promotion.readPromotion(text)) {
        for (char c : title.text)
            fuzz::check(c != '\n' && c != '\r', "a shown title is one line");
    }
    if (whole) {
        fuzz::check(configs.adsInPageType.size() >= 6, "a whole read has six pages");
        fuzz::check(configs.RateData.size() >= 2 && configs.ShareData.size() >= 2,
                    "a whole read has two rate and two share levels");
    }
    return 0;
}
