// The headless script parser: any text is either a script or refused with "FILE:LINE: why".

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "engine/script/Script.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(fuzz::text(data, size));
    const std::string file = "fuzz.txt";
    std::string error;
    const std::optional<engine::Script> script = engine::parseScript(text, file, error);
    if (!script) {
        // Searching from position 0 can only match at the very start, so this is a prefix test: an
        // error beginning "fuzz.txt:" passes, while an empty one, or one that names the file
        // further on, fails.
        fuzz::check(error.rfind(file + ":", 0) == 0, "a refused script names its file");
        return 0;
    }
    for (const engine::ScriptCommand& c : script->commands) {
        fuzz::check(c.line >= 1, "every command has its line");
        fuzz::check(c.frames >= 0, "no command waits a negative number of frames");
    }
    return 0;
}
