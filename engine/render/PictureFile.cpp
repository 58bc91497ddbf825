#include "engine/render/PictureFile.h"

#include <algorithm>
#include <cstdint>
#include <iterator>

namespace engine {
namespace {

std::uint32_t bigEndian16(std::span<const unsigned char> b, std::size_t at) {
    return (std::uint32_t{b[at]} << 8) | b[at + 1];
}

std::uint32_t bigEndian32(std::span<const unsigned char> b, std::size_t at) {
    return (bigEndian16(b, at) << 16) | bigEndian16(b, at + 2);
}

bool readPng(std::span<const unsigned char> b, std::uint32_t& width, std::uint32_t& height,
             std::string& error) {
    // The signature, then the IHDR chunk (length, type, width, height), which must come first.
    constexpr std::size_t kIhdrEnd = 24;
    if (b.size() < kIhdrEnd || b[12] != 'I' || b[13] != 'H' || b[14] != 'D' || b[15] != 'R') {
        error = "is a damaged PNG file (no size header)";
        return false;
    }
    width = bigEndian32(b, 16);
    height = bigEndian32(b, 20);
    return true;
}

// Start-of-frame markers carry the size; 0xC4 (Huffman tables), 0xC8 (reserved) and 0xCC
// (arithmetic coding) share the range but do not.
bool isStartOfFrame(unsigned char marker) {
    return marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
}

bool readJpeg(std::span<const unsigned char> b, std::uint32_t& width, std::uint32_t& height,
              std::string& error) {
    const std::string damaged = "is a damaged JPEG file (no size header)";
    std::size_t at = 2;  // past the start-of-image marker
    while (at < b.size()) {
        if (b[at] != 0xFF) break;
        while (at < b.size() && b[at] == 0xFF)
            ++at;  // fill bytes
        if (at >= b.size()) break;
        const unsigned char marker = b[at++];
        // Markers without a segment: start of image, restarts, TEM.
        if (marker == 0xD8 || (marker >= 0xD0 && marker <= 0xD7) || marker == 0x01) continue;
        // Image data or its end before any frame header: the size is never given.
        if (marker == 0xDA || marker == 0xD9) break;
        if (at + 2 > b.size()) break;
        const std::uint32_t length = bigEndian16(b, at);  // counts its own two bytes
        if (length < 2 || at + length > b.size()) break;
        if (isStartOfFrame(marker)) {
            if (length < 7) break;
            // Precision, then height and width.
            height = bigEndian16(b, at + 3);
            width = bigEndian16(b, at + 5);
            return true;
        }
        at += length;
    }
    error = damaged;
    return false;
}

}  // namespace

bool readPictureHeader(std::span<const unsigned char> bytes, PictureHeader& out,
                       std::string& error) {
    static constexpr unsigned char kPngSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    if (bytes.size() >= sizeof kPngSignature &&
        std::equal(std::begin(kPngSignature), std::end(kPngSignature), bytes.begin())) {
        out.format = PictureFormat::Png;
        if (!readPng(bytes, width, height, error)) return false;
    } else if (bytes.size() >= 3 && bytes[0] == 0xFF && bytes[1] == 0xD8 && bytes[2] == 0xFF) {
        out.format = PictureFormat::Jpeg;
        if (!readJpeg(bytes, width, height, error)) return false;
    } else {
        error = "is not a PNG or JPEG picture";
        return false;
    }
    if (width == 0 || height == 0) {
        error = "is a picture with no pixels";
        return false;
    }
    if (width > kMaxPictureSide || height > kMaxPictureSide) {
        error = "is " + std::to_string(width) + " x " + std::to_string(height) +
                " pixels, more than the " + std::to_string(kMaxPictureSide) + " x " +
                std::to_string(kMaxPictureSide) + " a picture may have";
        return false;
    }
    out.width = static_cast<int>(width);
    out.height = static_cast<int>(height);
    return true;
}

}  // namespace engine
