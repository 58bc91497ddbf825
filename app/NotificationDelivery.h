#pragma once
// The reminders of the desktop: which service a run gets, and the delivery mode their timers
// run (`--deliver-notification ID TITLE TEXT`): it shows the reminder with notify-send and, when
// the player clicks it, replaces itself with the game opened from it (`--from-notification ID`,
// on the same store).

#include <iosfwd>
#include <memory>
#include <optional>
#include <string>

#include "app/Options.h"

namespace engine {
class Notifications;
class World;
}  // namespace engine

namespace app {

// The desktop's service when asked for and the user's service manager can be reached, the
// recording one otherwise.
std::unique_ptr<engine::Notifications> makeNotifications(engine::World& world, bool desktop,
                                                         const std::optional<std::string>& prefs);

// Runs the delivery mode; returns the exit status (it does not return when the game starts).
int deliverNotification(const Options& options, std::ostream& err);

}  // namespace app
