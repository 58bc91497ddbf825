#pragma once
// Reminders while the game is away: whenever it loses focus it asks the device for 101 local
// notifications (after 6 h, after 12 h, then one a day for 99 days), and whenever it comes back
// it withdraws every one still pending. Each carries the product name as title and a text of
// `notifString`, which also travels as its data; opened from a notification, the game shows
// that text in `openText`, and the first text of the list is worth 500 coins, once per opening.

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace engine {
class Notifications;
class Text;
}  // namespace engine

namespace game {

class OrvenNotifications : public engine::Component {
public:
    static inline engine::Handle<OrvenNotifications> instance;

    std::vector<std::string> notifString;  // entry 0 is the rewarded one; never empty
    int randString = 0;                    // index of the text chosen last, kept for the run
    engine::Handle<engine::Text> openText;
    std::string productName;  // the notifications' title

    static constexpr int kOpeningReward = 500;  // coins

    static void describe(engine::TypeBuilder<OrvenNotifications>& t);

    void onCreate() override;
    void onStart() override;
    void onApplicationFocus(bool focused) override;

    // Grants the opening reward when the game was opened from the rewarded text. Bound to
    // whatever the scene's author likes; however often it is called, an opening pays once.
    void NotificationCallback();

private:
    static std::string textOf(const std::string& entry);
    bool isRewardedText(const std::string& shown);
    engine::Notifications* service();
    void scheduleReminders();
};

}  // namespace game
