#pragma once
// The menu's two record pages. AchievementsPage lists the authored achievements, one row each
// (its badge, title, what earns it and how far the player is); LeaderboardPage shows the personal
// bests of every level as a table (best time left, fewest shots). Both fill their rows from the
// store whenever they open.
//
// A row is an object with the children its page fills: "Icon" (Image), "Title" and "Detail"
// (Text) for an achievement; "Level", "Time" and "Shots" (Text) for a level's bests. Rows past the
// end of the list are hidden.

#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace engine {
class GameObject;
}

namespace game {

class AchievementsPage : public engine::Component {
public:
    std::vector<engine::Handle<engine::GameObject>> rows;
    engine::Color earnedColour;  // the badge's tint once earned
    engine::Color lockedColour;  // and before

    static void describe(engine::TypeBuilder<AchievementsPage>& t);

    void onEnable() override;
};

class LeaderboardPage : public engine::Component {
public:
    std::vector<engine::Handle<engine::GameObject>> rows;  // row i shows level i + 1

    static void describe(engine::TypeBuilder<LeaderboardPage>& t);

    void onEnable() override;
};

}  // namespace game
