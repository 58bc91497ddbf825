#pragma once
// The doctor card shown when a level is over: after level 2n the n-th health message, after an
// odd level none (the level selection opens at once). Close leads to the level selection.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace engine {
class GameObject;
}  // namespace engine

namespace game {

class DoctorScript : public engine::Component {
public:
    // Card n (for level 2n) at index n - 1.
    std::vector<engine::Handle<engine::GameObject>> caronaPopups;
    // The card component made active last.
    static inline engine::Handle<DoctorScript> instance;
    engine::Handle<engine::GameObject> bg;  // dims the screen behind the card
    int levelNum = 0;                       // the level the card was chosen for

    static void describe(engine::TypeBuilder<DoctorScript>& t);

    void onEnable() override;
    // The card shows as soon as its panel is activated.
    void onStart() override;

    // Picks the card for GameEnumsManager::currentLevelNumber; an odd level loads the level
    // selection instead, as does an even level with no card (an authoring error, logged).
    void ShowDoctorPopup();
    void CloseBtnClicked();
};

}  // namespace game
