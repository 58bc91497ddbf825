// Pictures as the texture cache takes them: the header check first, then the decoder it picks,
// only for what the check let through. Nothing that passes the check may decode beyond the bound,
// nor take more memory on the way than the bound allows (libFuzzer's -malloc_limit_mb).

#include <SDL.h>
#include <SDL_image.h>

#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/render/PictureFile.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    engine::PictureHeader header;
    std::string error;
    if (!engine::readPictureHeader({data, size}, header, error)) {
        fuzz::check(!error.empty(), "a refused picture says why");
        return 0;
    }
    fuzz::check(header.width > 0 && header.width <= engine::kMaxPictureSide && header.height > 0 &&
                    header.height <= engine::kMaxPictureSide,
                "an accepted picture is within the bound");
    SDL_RWops* rw = SDL_RWFromConstMem(data, static_cast<int>(size));
    fuzz::check(rw != nullptr, "memory can be read as a stream");
    SDL_Surface* s =
        header.format == engine::PictureFormat::Png ? IMG_LoadPNG_RW(rw) : IMG_LoadJPG_RW(rw);
    SDL_RWclose(rw);
    if (s != nullptr) {
        // The cache refuses a picture whose header and pixels disagree; the bound above holds
        // for what it keeps.
        fuzz::check(s->w <= engine::kMaxPictureSide && s->h <= engine::kMaxPictureSide,
                    "a decoded picture is within the bound");
        SDL_FreeSurface(s);
    }
    return 0;
}
