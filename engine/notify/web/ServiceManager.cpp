// A page has no service manager, nor any way to show a reminder once it is closed: the Web's
// notifications need a service worker and a push server behind it, which this game does not run.
#include "engine/log/Log.h"
#include "engine/notify/SystemdNotifications.h"

namespace engine {

bool SystemdNotifications::available() {
    log::info(
        "notifications:: a page cannot remind the player once it is closed; reminders "
        "for later are only recorded");
    return false;
}

}  // namespace engine
