// Picture headers are read before decoding: the formats we draw pass with their size, others
// and pictures claiming too many pixels are refused by their first bytes.

#include "engine/render/PictureFile.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<unsigned char>;
using engine::PictureFormat;

void put16(Bytes& b, std::uint32_t v) {
    b.push_back(static_cast<unsigned char>(v >> 8));
    b.push_back(static_cast<unsigned char>(v));
}

void put32(Bytes& b, std::uint32_t v) {
    put16(b, v >> 16);
    put16(b, v & 0xFFFF);
}

// The signature and IHDR chunk of a PNG file of that size (the pixels never matter here).
Bytes png(std::uint32_t width, std::uint32_t height) {
    Bytes b = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    put32(b, 13);
    b.insert(b.end(), {'I', 'H', 'D', 'R'});
    put32(b, width);
    put32(b, height);
    b.insert(b.end(), {8, 6, 0, 0, 0, 0, 0, 0, 0});  // depth, RGBA, methods, CRC
    return b;
}

// A JPEG start: SOI, an APP0 segment, then a frame header with `marker` of that size.
Bytes jpeg(std::uint32_t width, std::uint32_t height, unsigned char marker = 0xC0) {
    Bytes b = {0xFF, 0xD8, 0xFF, 0xE0};
    put16(b, 16);
    b.insert(b.end(), {'J', 'F', 'I', 'F', 0, 1, 1, 0, 0, 1, 0, 1, 0, 0});
    b.insert(b.end(), {0xFF, 0xFF, marker});  // with a fill byte before the marker
    put16(b, 17);
    b.push_back(8);
    put16(b, height);
    put16(b, width);
    b.insert(b.end(), {3, 1, 0x22, 0, 2, 0x11, 1, 3, 0x11, 1});
    return b;
}

Bytes text(const std::string& s) {
    return Bytes(s.begin(), s.end());
}

TEST(PictureFileTest, HeadersGiveFormatAndSizeOrARefusal) {
    Bytes jpegDataFirst = {0xFF, 0xD8, 0xFF, 0xDA, 0x00, 0x08, 1, 2, 3, 4, 5, 6};
    Bytes cutPng = png(64, 64);
    cutPng.resize(20);
    Bytes cutJpeg = jpeg(64, 64);
    cutJpeg.resize(cutJpeg.size() - 12);
    Bytes tableThenFrame = {0xFF, 0xD8, 0xFF, 0xC4, 0x00, 0x04, 0, 0};  // Huffman tables first
    const Bytes frame = jpeg(100, 50, 0xC2);
    tableThenFrame.insert(tableThenFrame.end(), frame.begin() + 2, frame.end());

    const struct {
        const char* what;
        Bytes bytes;
        int width;  // 0: refused
        int height;
        PictureFormat format;
        const char* error;
    } cases[] = {
        {"small PNG", png(32, 16), 32, 16, PictureFormat::Png, ""},
        {"PNG at the bound", png(4096, 4096), 4096, 4096, PictureFormat::Png, ""},
        {"baseline JPEG", jpeg(640, 480), 640, 480, PictureFormat::Jpeg, ""},
        {"progressive JPEG after tables", tableThenFrame, 100, 50, PictureFormat::Jpeg, ""},
        {"PNG claiming 60000 x 60000", png(60000, 60000), 0, 0, {}, "60000 x 60000"},
        {"PNG a pixel too wide", png(4097, 1), 0, 0, {}, "4097 x 1"},
        {"PNG claiming 2^32 - 1 rows", png(1, 0xFFFFFFFF), 0, 0, {}, "4294967295"},
        {"PNG with no pixels", png(0, 10), 0, 0, {}, "no pixels"},
        {"PNG cut before its size", cutPng, 0, 0, {}, "damaged PNG"},
        {"JPEG claiming 65535 x 65535", jpeg(65535, 65535, 0xC2), 0, 0, {}, "65535 x 65535"},
        {"JPEG with its size given later", jpeg(640, 0), 0, 0, {}, "no pixels"},
        {"JPEG with data before a frame", jpegDataFirst, 0, 0, {}, "damaged JPEG"},
        {"JPEG cut in its frame header", cutJpeg, 0, 0, {}, "damaged JPEG"},
        {"GIF", text("GIF89a\x60\xea\x60\xea"), 0, 0, {}, "not a PNG or JPEG"},
        {"BMP", text("BM\x36\x00\x00\x00"), 0, 0, {}, "not a PNG or JPEG"},
        {"text", text("<svg xmlns='http://www.w3.org/2000/svg'/>"), 0, 0, {}, "not a PNG"},
        {"nothing", Bytes{}, 0, 0, {}, "not a PNG or JPEG"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        engine::PictureHeader header;
        std::string error;
        const bool ok = engine::readPictureHeader(c.bytes, header, error);
        if (c.width == 0) {
            EXPECT_FALSE(ok);
            EXPECT_NE(error.find(c.error), std::string::npos) << error;
            continue;
        }
        ASSERT_TRUE(ok) << error;
        EXPECT_EQ(header.format, c.format);
        EXPECT_EQ(header.width, c.width);
        EXPECT_EQ(header.height, c.height);
    }
}

}  // namespace
