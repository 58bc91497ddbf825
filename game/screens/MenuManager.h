#pragma once
// The main menu ("MenuScene_New"). The first start asks for the player's name and shows the
// doctor's introduction; every later start opens on the menu page. Every button calls
// OnButtonClicK with its own name.

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace engine {
class GameObject;
class Text;
class TextInput;
}  // namespace engine

namespace game {

class MenuManager : public engine::Component {
public:
    static inline engine::Handle<MenuManager> Instance;

    engine::Handle<engine::GameObject> MenuPage;
    engine::Handle<engine::GameObject> SettingPage;
    engine::Handle<engine::GameObject> doctor_PlayernameObj;
    engine::Handle<engine::TextInput> inputTxt;
    engine::Handle<engine::GameObject> warningText;
    engine::Handle<engine::GameObject> doctorsPage;
    engine::Handle<engine::Text> playerNameTxt;
    engine::Handle<engine::Text> totalCoinsTxt;
    // The record pages the Achievements and Leaderboard buttons open in place of the menu page.
    engine::Handle<engine::GameObject> AchievementsPage;
    engine::Handle<engine::GameObject> LeaderboardPage;

    static void describe(engine::TypeBuilder<MenuManager>& t);

    void onCreate() override;
    void onStart() override;

    // A name not in the menu's table plays the click and does nothing more. A name with no
    // visible character (only spaces of any width, zero-width characters or bare marks) counts
    // as empty, and the blanks around a name are not stored.
    void OnButtonClicK(const std::string& btnName);

private:
    // The grey hint inside the name field, shown only while the field is empty.
    engine::Handle<engine::GameObject> namePlaceholder;

    void NameTyped();
    void ConfirmPlayerName();
    void ConfirmDoctor();
};

}  // namespace game
