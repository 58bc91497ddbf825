// The animation clip reader: any text is either a clip that can be sampled at any time or is
// refused with a message.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>

#include "engine/anim/AnimationClip.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string error;
    const std::shared_ptr<engine::AnimationClip> clip =
        engine::AnimationClip::parse(fuzz::text(data, size), "fuzz", error);
    if (!clip) {
        fuzz::check(!error.empty(), "a refused clip says why");
        return 0;
    }
    const float length = clip->length();
    // Before the first key, in between, after the last, and times a running clip can reach.
    const float times[] = {-1.0f,  0.0f,          length * 0.5f,
                           length, length + 1.0f, std::numeric_limits<float>::max()};
    for (const engine::AnimationTrack& track : clip->tracks()) {
        for (const float t : times) {
            (void)engine::sampleKeys(track.position, t);
            (void)engine::sampleKeys(track.euler, t);
            (void)engine::sampleKeys(track.rotation, t);
            (void)engine::sampleKeys(track.scale, t);
        }
    }
    return 0;
}
