#pragma once
// The exit page: the back key's two popups. Online, the popup shows three of the maker's games
// from the category document, with their pictures, download counts and store buttons; offline,
// a plain question. Yes quits the game the way
// closing the window does; no and close hide their own popup. The component sits on an object
// that stays active on the first screen, so it is there when the category document arrives.

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace engine {
class GameObject;
class Text;
}  // namespace engine

namespace game {

class ExitPage : public engine::Component {
public:
    // Set when it starts; empty in runs without one.
    static inline engine::Handle<ExitPage> _instance;

    engine::Handle<engine::GameObject> exitWithInternetPopup;
    engine::Handle<engine::GameObject> exitwithoutInternetPopup;
    engine::Handle<engine::Text> DownloadText1, DownloadText2, DownloadText3;

    static void describe(engine::TypeBuilder<ExitPage>& t);

    void onStart() override;

    void Yes();
    void ExitWithInternet_NoBtnClicked();
    void CloseExitWithInternet();
    void ExitWithoutInternet_NoBtnClicked();
    void CloseExitWithoutInternet();
    // The game's own page in the store; the popup stays.
    void RateOurGameBtnClicked();
    // The promoted games' store pages; the popup stays.
    void Game1Clicked();
    void Game2Clicked();
    void Game3Clicked();
    // The three download counts from the category document, as plain single lines.
    void AssignGameNameAndDownloadsForExitpage();

private:
    void openGame(const std::string& address);
};

}  // namespace game
