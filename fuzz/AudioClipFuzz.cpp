// The sound file reader: any file either decodes into a clip the mixer can play or is refused
// with a message, within bounded memory (libFuzzer's -rss_limit_mb and -malloc_limit_mb).

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "engine/audio/AudioClip.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string path = fuzz::Scratch::get().write("clip.snd", data, size);
    std::string error;
    const std::shared_ptr<engine::AudioClip> clip = engine::AudioClip::loadFile(path, error);
    if (!clip) {
        fuzz::check(!error.empty(), "a refused sound says why");
        return 0;
    }
    fuzz::check(clip->channels() == 1 || clip->channels() == 2, "a clip is mono or stereo");
    fuzz::check(clip->sampleRate() > 0, "a clip has a rate");
    fuzz::check(clip->frames() > 0, "a clip holds sound");
    fuzz::check(
        clip->samples().size() == clip->frames() * static_cast<std::size_t>(clip->channels()),
        "a clip holds whole frames");
    return 0;
}
