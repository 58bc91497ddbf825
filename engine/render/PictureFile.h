#pragma once
// What a picture file holds, read from its first bytes before anything is decoded: a decoder
// sizes its pixels from the header, so a few bytes claiming a huge picture would otherwise take
// gigabytes and seconds. The game draws PNG (its own art) and JPEG (downloaded pictures); other
// formats are refused by their signature.

#include <cstddef>
#include <span>
#include <string>

namespace engine {

enum class PictureFormat { Png, Jpeg };

struct PictureHeader {
    PictureFormat format = PictureFormat::Png;
    int width = 0;   // pixels
    int height = 0;  // pixels
};

// The largest picture drawn, per side in pixels (64 MB once decoded to RGBA), and the largest
// picture file read. Our art is at most 1024 pixels across.
inline constexpr int kMaxPictureSide = 4096;
inline constexpr std::size_t kMaxPictureFileBytes = std::size_t{32} << 20;

// Reads the format and size from the start of a file's bytes. False with `error` set when the
// bytes are not a PNG or JPEG file, are cut off before the size, or the size is zero or beyond
// kMaxPictureSide.
bool readPictureHeader(std::span<const unsigned char> bytes, PictureHeader& out,
                       std::string& error);

}  // namespace engine
