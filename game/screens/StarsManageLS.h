#pragma once
// The stars on one level icon of the level selection: the level's best rating, read once from
// the star string when the icon starts.

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace engine {
class Image;
}

namespace game {

class StarsManageLS : public engine::Component {
public:
    static inline engine::Handle<StarsManageLS> Instance;

    std::vector<engine::Handle<engine::Image>> Stars;  // three
    int LevelNo = 1;                                   // level number, 1-based
    int StarCount = 0;                                 // stars the level earned, 0 to 3
    std::string tempstars;

    static void describe(engine::TypeBuilder<StarsManageLS>& t);

    // Writes the all-zero star string when the store has none yet.
    void onCreate() override;
    // A star string too short to hold LevelNo leaves the authored stars as they are; a stray
    // character there counts as no rating.
    void onStart() override;
    // 0 none, 3 all three, anything else the first two.
    void SetStars();
};

}  // namespace game
