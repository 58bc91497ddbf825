// The system shell hands over well-formed web addresses only, keeps what it logs on one line,
// and says when the desktop's handler could not be started.

#include "engine/app/SystemShell.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/log/Log.h"

namespace {

using engine::ShellBackend;
using engine::SystemShell;

// Builds an address of exactly the given number of characters by padding the 20-character start.
// The count must be at least 20, since the unsigned subtraction would wrap below that.
std::string addressOf(std::size_t characters) {
    const std::string start = "https://example.com/";
    return start + std::string(characters - start.size(), 'a');
}

TEST(SystemShell, OpensWellFormedWebAddressesOnly) {
    struct Case {
        const char* what;
        std::string address;
        bool opened;
    };
    // The scheme decides first: just http and https get through. After that a single control
    // character is enough to refuse the address, and so is a byte sequence that isn't valid UTF-8.
    // C2 9B is valid UTF-8, but it encodes the control character U+009B, so a check on single
    // bytes below 0x20 would miss it. The length limit is inclusive.
    const Case cases[] = {
        {"https", "https://example.com/store?id=game", true},
        {"http", "http://example.com", true},
        {"non-ascii letters", "https://example.com/caf\xC3\xA9", true},
        {"a local file", "file:///etc/passwd", false},
        {"script", "javascript:alert(1)", false},
        {"a program", "/usr/bin/xterm", false},
        {"empty", "", false},
        {"a newline", "https://example.com/\nsecond line", false},
        {"a carriage return", "https://example.com/\r", false},
        {"an escape", "https://example.com/\x1B[2J", false},
        {"a bell", "https://example.com/\x07", false},
        {"a tab", "https://example.com/\t", false},
        {"NUL", std::string("https://example.com/\0x", 21), false},
        {"DEL", "https://example.com/\x7F", false},
        {"a C1 control", "https://example.com/\xC2\x9B", false},
        {"malformed UTF-8", "https://example.com/\xFF", false},
        {"the longest allowed", addressOf(SystemShell::kMaxAddressCharacters), true},
        {"one character too long", addressOf(SystemShell::kMaxAddressCharacters + 1), false},
        {"200 KB", addressOf(200 * 1024), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new shell for each case, so that lastOpened can't still hold the address of an earlier
        // one.
        SystemShell shell(ShellBackend::Recording);
        EXPECT_EQ(shell.openAddress(c.address), c.opened);
        // A refused address leaves no trace here: lastOpened stays empty.
        EXPECT_EQ(shell.lastOpened(), c.opened ? c.address : "");
    }
}

TEST(SystemShell, LogsControlsAsEscapesSoNoLineCanBeForged) {
    engine::log::Capture log;
    SystemShell shell(ShellBackend::Recording);
    // The newline would start a second log line that looks like a real warning, and the escape
    // sequence would clear a terminal that shows the log.
    EXPECT_FALSE(shell.openAddress("https://a.example/\n[warning] forged\x1B[2J\x07"));
    shell.shareText("sub\rject", "line one\nline two\x1B]0;title\x07");

    // The doubled backslashes stand for one each, so the log must hold a visible backslash and
    // letter in place of the control character. Controls without a short form are written as \x
    // and two hex digits.
    EXPECT_TRUE(log.contains("https://a.example/\\n[warning] forged\\x1b[2J\\x07",
                             engine::log::Level::Warning));
    EXPECT_TRUE(log.contains("sub\\rject"));
    EXPECT_TRUE(log.contains("line one\\nline two\\x1b]0;title\\x07"));
    // Newline isn't in this list; the escaped \n expected above covers it.
    for (char control : {'\r', '\x1B', '\x07'}) {
        EXPECT_EQ(log.text().find(control), std::string::npos) << int(control);
    }
    // What is shared is the text itself; only its log line is escaped.
    EXPECT_EQ(shell.lastShared(), "line one\nline two\x1B]0;title\x07");
}

TEST(SystemShell, AnOverLongAddressIsLoggedCut) {
    engine::log::Capture log;
    SystemShell shell(ShellBackend::Recording);
    EXPECT_FALSE(shell.openAddress(addressOf(200 * 1024)));
    EXPECT_TRUE(log.contains("over-long", engine::log::Level::Warning));
    // The address has 204800 characters, so the whole log staying under 1000 shows that the
    // warning quotes a small part of it at most.
    EXPECT_LT(log.text().size(), 1000u);
}

// The desktop shell reports an address as opened only when its handler started.
TEST(SystemShell, DesktopOpensOnlyWhenTheHandlerStarts) {
    const std::string address = "https://example.com/";
    {
        engine::log::Capture log;
        // The second argument replaces the program that opens addresses. This path doesn't exist,
        // so the start fails and nothing is recorded as opened.
        SystemShell shell(ShellBackend::Desktop, "/nonexistent/bottle-range-handler");
        EXPECT_FALSE(shell.openAddress(address));
        EXPECT_EQ(shell.lastOpened(), "");
        EXPECT_TRUE(log.contains("did not start", engine::log::Level::Warning));
    }
    {
        // The standard command "true" ignores its arguments and exits with success, so the test
        // takes the real path of starting a program without opening a browser.
        SystemShell shell(ShellBackend::Desktop, "true");
        EXPECT_TRUE(shell.openAddress(address));
        EXPECT_EQ(shell.lastOpened(), address);
    }
}

}  // namespace
