/*
 * Handles the buttons of the two exit popups and fills in the download counts on the online one.
 * The buttons work on the component itself, while store links and counts are read from the live
 * ORVENConfigs at the moment they are needed. ORVENConfigs in turn finds this page through
 * _instance and calls AssignGameNameAndDownloadsForExitpage once its category document has been
 * read to the end.
 */
#include "game/remote/ExitPage.h"

#include <string>

#include "engine/app/SystemShell.h"
#include "engine/core/GameObject.h"
#include "engine/core/Utf8.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/ui/Text.h"
#include "game/remote/ORVENConfigs.h"
#include "game/state/SoundManager.h"

namespace game {

// The names are literal strings, so whatever looks a member up by name depends on the spelling
// here and not on the C++ identifier.
void ExitPage::describe(engine::TypeBuilder<ExitPage>& t) {
    t.field("exitWithInternetPopup", &ExitPage::exitWithInternetPopup);
    t.field("exitwithoutInternetPopup", &ExitPage::exitwithoutInternetPopup);
    t.field("DownloadText1", &ExitPage::DownloadText1);
    t.field("DownloadText2", &ExitPage::DownloadText2);
    t.field("DownloadText3", &ExitPage::DownloadText3);
    t.method("Yes", &ExitPage::Yes);
    t.method("ExitWithInternet_NoBtnClicked", &ExitPage::ExitWithInternet_NoBtnClicked);
    t.method("CloseExitWithInternet", &ExitPage::CloseExitWithInternet);
    t.method("ExitWithoutInternet_NoBtnClicked", &ExitPage::ExitWithoutInternet_NoBtnClicked);
    t.method("CloseExitWithoutInternet", &ExitPage::CloseExitWithoutInternet);
    t.method("RateOurGameBtnClicked", &ExitPage::RateOurGameBtnClicked);
    t.method("Game1Clicked", &ExitPage::Game1Clicked);
    t.method("Game2Clicked", &ExitPage::Game2Clicked);
    t.method("Game3Clicked", &ExitPage::Game3Clicked);
    t.method("AssignGameNameAndDownloadsForExitpage",
             &ExitPage::AssignGameNameAndDownloadsForExitpage);
}

void ExitPage::onStart() {
    _instance = handle<ExitPage>();
}

void ExitPage::Yes() {
    SoundManager::clickIfPresent();
    // Preferences are written as they change, so nothing is left to save.
    engine::log::info("ExitPage:: the player quits");
    world().requestQuit();
}

// Goes through the close method, so hiding this popup is done in one place for both buttons.
void ExitPage::ExitWithInternet_NoBtnClicked() {
    SoundManager::clickIfPresent();
    CloseExitWithInternet();
}

void ExitPage::CloseExitWithInternet() {
    SoundManager::clickIfPresent();
    engine::setActive(exitWithInternetPopup, false);
}

void ExitPage::ExitWithoutInternet_NoBtnClicked() {
    SoundManager::clickIfPresent();
    CloseExitWithoutInternet();
}

void ExitPage::CloseExitWithoutInternet() {
    SoundManager::clickIfPresent();
    engine::setActive(exitwithoutInternetPopup, false);
}

void ExitPage::RateOurGameBtnClicked() {
    SoundManager::clickIfPresent();
    ORVENConfigs::ifLive(&ORVENConfigs::RateOurGame);
}

// The click comes before the shell lookup, so the button is heard even in a world with no shell to
// open the address.
void ExitPage::openGame(const std::string& address) {
    SoundManager::clickIfPresent();
    if (engine::SystemShell* shell = engine::SystemShell::find(world())) {
        shell->openAddress(address);
    }
}

// The link is read at the press, so it is the one from the latest document. Without a live
// ORVENConfigs there is neither a click nor a page.
void ExitPage::Game1Clicked() {
    if (const ORVENConfigs* c = ORVENConfigs::instance.get()) openGame(c->ExitAdImgLink1);
}
void ExitPage::Game2Clicked() {
    if (const ORVENConfigs* c = ORVENConfigs::instance.get()) openGame(c->ExitAdImgLink2);
}
void ExitPage::Game3Clicked() {
    if (const ORVENConfigs* c = ORVENConfigs::instance.get()) openGame(c->ExitAdImgLink3);
}

void ExitPage::AssignGameNameAndDownloadsForExitpage() {
    const ORVENConfigs* configs = ORVENConfigs::instance.get();
    if (configs == nullptr) return;
    // Each label is checked separately, so a missing one does not keep the other counts from
    // showing. cleanLine is applied because the count is text from a downloaded document.
    const auto show = [](const engine::Handle<engine::Text>& label, const std::string& count) {
        if (engine::Text* t = label.get()) t->text = engine::utf8::cleanLine(count);
    };
    show(DownloadText1, configs->noOfDownloads1);
    show(DownloadText2, configs->noOfDownloads2);
    show(DownloadText3, configs->noOfDownloads3);
}

}  // namespace game
