// The page's part of SystemShell. A page starts no programs: an address opens in a new tab, and a
// share goes to the browser's share sheet (the Web Share API) where it has one, else to the
// clipboard with a toast saying so. Both need the player's recent touch, which the frame that
// handles a tap still has (the browser's transient activation).
#include <emscripten.h>

#include "engine/app/SystemShell.h"
#include "engine/core/Utf8.h"
#include "engine/log/Log.h"

namespace engine {

namespace {

// clang-format off
EM_JS(int, br_open_tab, (const char* address, int length), {
    var url = new TextDecoder().decode(HEAPU8.subarray(address, address + length));
    var tab = window.open(url, "_blank");
    if (!tab) return 0;
    // The opened page gets no handle on the game.
    try { tab.opener = null; } catch (e) {}
    return 1;
});

EM_JS(int, br_share, (const char* subject, int subjectLength, const char* text, int textLength), {
    // 1: handed to the share sheet; 2: being copied to the clipboard; 3: copied; 0: neither.
    var decode = function (p, n) { return new TextDecoder().decode(HEAPU8.subarray(p, p + n)); };
    var title = decode(subject, subjectLength);
    var body = decode(text, textLength);
    var copyByHand = function () {
        // For pages without the asynchronous clipboard (served over plain http).
        var area = document.createElement("textarea");
        area.value = body;
        area.setAttribute("readonly", "");
        area.style.position = "fixed";
        area.style.opacity = "0";
        document.body.appendChild(area);
        area.select();
        var copied = false;
        try { copied = document.execCommand("copy"); } catch (e) {}
        document.body.removeChild(area);
        return copied;
    };
    if (navigator.share && (!navigator.canShare || navigator.canShare({ title: title, text: body }))) {
        navigator.share({ title: title, text: body }).catch(function (e) {
            // AbortError: the player closed the sheet.
            if (e.name !== "AbortError") console.warn("shell:: the share sheet failed: " + e);
        });
        return 1;
    }
    if (navigator.clipboard && navigator.clipboard.writeText) {
        navigator.clipboard.writeText(body).catch(function (e) {
            if (!copyByHand()) console.warn("shell:: the clipboard refused the share: " + e);
        });
        return 2;
    }
    return copyByHand() ? 3 : 0;
});
// clang-format on

int sizeOf(const std::string& s) {
    return static_cast<int>(s.size());
}

}  // namespace

bool SystemShell::handOver(const std::string& address) {
    if (br_open_tab(address.data(), sizeOf(address)) != 0) return true;
    log::warn("shell:: the browser did not open a tab (a blocked pop-up?); not opened: " +
              utf8::printable(address));
    return false;
}

void SystemShell::reapHandlers() {
    // A page starts no handlers.
}

void SystemShell::shareOnDevice(const std::string& subject, const std::string& text) {
    switch (br_share(subject.data(), sizeOf(subject), text.data(), sizeOf(text))) {
        case 1:
            log::info("shell:: handed the share to the browser's share sheet");
            return;
        case 0:
            log::warn(
                "shell:: this browser has neither a share sheet nor a clipboard the page "
                "may use; the share went nowhere");
            return;
        default:
            log::info(
                "shell:: this browser has no share sheet; copied the share to the "
                "clipboard instead");
            if (toast_) toast_(kCopiedToast);
            return;
    }
}

}  // namespace engine
