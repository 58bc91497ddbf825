#pragma once
// The game's own adverts for the house advert cards: the maker's other games and the words on the
// cards (the call to action, the advert tag, the title and countdown of a rewarded video),
// authored in the asset folder (ads/house.json), not in the engine.

#include <string>
#include <vector>

#include "engine/ads/AdCard.h"

namespace engine {
class World;
}

namespace app {

struct HouseAdverts {
    std::vector<engine::AdPoster> posters;
    engine::AdWords words;
};

// Reads `path`. A missing or damaged file is logged and gives nothing: the cards are then plain.
HouseAdverts readHouseAdverts(const std::string& path);
// Hands them to the world's house adverts, when that is its advertising facade.
void useHouseAdverts(engine::World& world, HouseAdverts adverts);

}  // namespace app
