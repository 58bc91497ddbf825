// Writes the game's synthesised sounds as WAV files: synth-sounds OUTPUT_FOLDER
#include <cstdio>
#include <filesystem>
#include <string>

#include "tools/sounds/Synth.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT_FOLDER\n", argv[0]);
        return 2;
    }
    std::error_code ec;
    // writeSynthSounds needs an existing folder. With ec, a failure here doesn't throw and shows
    // up below as the first file that cannot be written.
    std::filesystem::create_directories(argv[1], ec);
    std::string error;
    if (!sounds::writeSynthSounds(argv[1], error)) {
        std::fprintf(stderr, "synth-sounds: %s\n", error.c_str());
        // Status 1 is a failed write, 2 a wrong argument count.
        return 1;
    }
    return 0;
}
