// The scene loader on a whole file, with the game's components and the shipped prefabs, sounds
// and clips it may name: any text either builds or is refused with an error, and what builds can
// be played (a few frames, every clip and sound started). The same text is also tried as a
// prefab file.

#include <cstddef>
#include <cstdint>
#include <string>

#include "app/Registration.h"
#include "engine/log/Log.h"
#include "fuzz/FuzzSupport.h"
#include "tests/support/PlayWorld.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    app::registerAllComponents();
    // Every refused input logs; a run of millions would spend its time printing them.
    engine::log::setConsoleLevel(engine::log::Level::Error);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string path = fuzz::Scratch::get().write("Fuzzed.json", data, size);
    {
        test_support::PlayWorld play({BR_FUZZ_ASSET_DIR, BR_FUZZ_BUILT_ASSET_DIR});
        std::string error;
        if (play.loadScene(path, error))
            play.play();
        else
            fuzz::check(!error.empty(), "a refused scene says why");
    }
    {
        test_support::PlayWorld play({BR_FUZZ_ASSET_DIR, BR_FUZZ_BUILT_ASSET_DIR});
        std::string error;
        if (play.spawnPrefabFile(path, error))
            play.play();
        else
            fuzz::check(!error.empty(), "a refused prefab says why");
    }
    return 0;
}
