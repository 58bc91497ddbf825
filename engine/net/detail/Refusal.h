#pragma once
// Shared by the transports (the desktop's and the browser's): what is never fetched.

#include <string_view>

#include "engine/net/Net.h"

namespace engine {

// Why `address` may not be fetched under `limits` in `mode`, or null when it may.
const char* netRefusal(std::string_view address, const DownloadLimits& limits, NetMode mode);

}  // namespace engine
