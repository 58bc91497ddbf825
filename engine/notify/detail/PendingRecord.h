#pragma once
// The text form of the record of pending notifications: one line per notification,
// "ID<TAB>DUE<TAB>DATA", DUE in 100 ns ticks since 1970 (UTC) and DATA with backslash,
// tab and line breaks escaped as \\, \t, \n and \r.

#include <string>
#include <string_view>
#include <vector>

#include "engine/notify/Notifications.h"

namespace engine::notify_detail {

std::string writeRecord(const std::vector<PendingNotification>& pending);
// Lines that do not read are dropped (and counted in `dropped`).
std::vector<PendingNotification> readRecord(std::string_view text, int& dropped);

}  // namespace engine::notify_detail
