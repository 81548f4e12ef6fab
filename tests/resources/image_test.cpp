// Image decoding: every PNG colour type and JPEG into straight RGBA8; bad input gives false.

#include <gtest/gtest.h>

#include <png.h>

#include "engine/resources/texture_cache.h"
#include "fixtures.h"

namespace {

using fixtures::PngSpec;
using fixtures::TempDir;
using Pixels = std::vector<unsigned char>;

struct PngCase {
    const char* label;
    PngSpec picture;
    Pixels expected;  // 2 × 2 RGBA
};

// Each case pairs the stored samples with the four RGBA pixels they must decode to. In the 2-bit
// palette case each row fills its own byte from the high bits: 0b00010000 holds indices 0 and 1,
// 0b10000000 holds 2 and 0. In the tRNS case index 1 has alpha 0 yet keeps its green, which shows
// that colours are not multiplied by alpha. Of 16-bit samples 8 bits remain, so 0x1234 becomes
// 0x12.
std::vector<PngCase> pngCases() {
    return {
        {"rgba", {2, 2, PNG_COLOR_TYPE_RGBA, 8, {255, 0, 0, 255, 0, 255, 0, 128, 0, 0, 255, 0, 10, 20, 30, 40}, {}, {}},
         {255, 0, 0, 255, 0, 255, 0, 128, 0, 0, 255, 0, 10, 20, 30, 40}},
        {"rgb", {2, 2, PNG_COLOR_TYPE_RGB, 8, {255, 0, 0, 0, 255, 0, 0, 0, 255, 10, 20, 30}, {}, {}},
         {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 10, 20, 30, 255}},
        // tRNS shorter than the palette: the entries it does not cover stay opaque.
        {"palette+tRNS", {2, 2, PNG_COLOR_TYPE_PALETTE, 8, {0, 1, 2, 1}, {255, 0, 0, 0, 255, 0, 0, 0, 255}, {255, 0}},
         {255, 0, 0, 255, 0, 255, 0, 0, 0, 0, 255, 255, 0, 255, 0, 0}},
        {"palette 2-bit", {2, 2, PNG_COLOR_TYPE_PALETTE, 2, {0b00010000, 0b10000000}, {9, 8, 7, 1, 2, 3, 4, 5, 6}, {}},
         {9, 8, 7, 255, 1, 2, 3, 255, 4, 5, 6, 255, 9, 8, 7, 255}},
        {"grey", {2, 2, PNG_COLOR_TYPE_GRAY, 8, {0, 100, 200, 255}, {}, {}},
         {0, 0, 0, 255, 100, 100, 100, 255, 200, 200, 200, 255, 255, 255, 255, 255}},
        {"grey+alpha", {2, 2, PNG_COLOR_TYPE_GRAY_ALPHA, 8, {50, 0, 100, 255, 150, 128, 250, 64}, {}, {}},
         {50, 50, 50, 0, 100, 100, 100, 255, 150, 150, 150, 128, 250, 250, 250, 64}},
        {"rgb 16-bit", {2, 2, PNG_COLOR_TYPE_RGB, 16,
                        {0xff, 0xff, 0, 0, 0, 0, 0, 0, 0x80, 0x00, 0, 0, 0, 0, 0, 0, 0xff, 0xff, 0x12, 0x34, 0x56, 0x78, 0x9a, 0xbc}, {}, {}},
         {255, 0, 0, 255, 0, 128, 0, 255, 0, 0, 255, 255, 0x12, 0x56, 0x9a, 255}},
    };
}

TEST(ResourcesImage, EveryPngColourTypeDecodesToStraightRgba) {
    TempDir dir;
    for (const PngCase& c : pngCases()) {
        SCOPED_TRACE(c.label);
        // Every case overwrites the same file, so a result cannot depend on the name.
        std::string path = dir.file("picture.png");
        ASSERT_TRUE(fixtures::writePng(path, c.picture));
        int width = 0, height = 0;
        Pixels rgba;
        ASSERT_TRUE(eng::decodeImageFile(path, width, height, rgba));
        EXPECT_EQ(width, 2);
        EXPECT_EQ(height, 2);
        EXPECT_EQ(rgba, c.expected);
    }
}

TEST(ResourcesImage, InterlacedPngDecodesLikeThePlainOne) {
    TempDir dir;
    const int w = 11, h = 9;  // not a multiple of the 8 × 8 interlace block
    PngSpec picture{w, h, PNG_COLOR_TYPE_RGBA, 8, {}, {}, {}};
    // The four channels change at different rates, so a misplaced pixel or swapped channel shows.
    // Values wrap at 256: the last pixel, i = 98, stores 294 - 256 = 38 in green and 686 - 512 =
    // 174 in alpha.
    for (int i = 0; i < w * h; ++i) picture.samples.insert(picture.samples.end(), {uint8_t(i), uint8_t(i * 3), uint8_t(255 - i), uint8_t(i * 7)});
    ASSERT_TRUE(fixtures::writePng(dir.file("plain.png"), picture));
    picture.interlaced = true;
    ASSERT_TRUE(fixtures::writePng(dir.file("adam7.png"), picture));
    int w1 = 0, h1 = 0, w2 = 0, h2 = 0;
    Pixels plain, adam7;
    ASSERT_TRUE(eng::decodeImageFile(dir.file("plain.png"), w1, h1, plain));
    ASSERT_TRUE(eng::decodeImageFile(dir.file("adam7.png"), w2, h2, adam7));
    // The files must differ in bytes; otherwise the second was not interlaced and the comparison
    // of pixels would prove nothing.
    EXPECT_NE(fixtures::readFile(dir.file("plain.png")), fixtures::readFile(dir.file("adam7.png")));
    EXPECT_EQ(w2, w);
    EXPECT_EQ(h2, h);
    // Comparing inside EXPECT_TRUE keeps a failure from printing two vectors of 396 bytes each.
    EXPECT_TRUE(plain == picture.samples);
    EXPECT_TRUE(adam7 == picture.samples);
}

TEST(ResourcesImage, JpegDecodesToOpaqueRgbaChosenByContentNotName) {
    TempDir dir;
    // Left half red, right half blue, in 8 × 8 blocks so compression keeps the colours.
    const int width = 16, height = 8;
    std::vector<uint8_t> rgb;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // The colour edge at x = 8 falls on a block border, so no block mixes red and blue.
            bool left = x < 8;
            rgb.insert(rgb.end(), {uint8_t(left ? 250 : 0), 0, uint8_t(left ? 0 : 250)});
        }
    // A JPEG under a .png name, to show the decoder looks at the bytes.
    std::string path = dir.file("photo.png");
    ASSERT_TRUE(fixtures::writeJpeg(path, width, height, rgb, 100));
    int w = 0, h = 0;
    Pixels rgba;
    ASSERT_TRUE(eng::decodeImageFile(path, w, h, rgba));
    ASSERT_EQ(w, width);
    ASSERT_EQ(h, height);
    ASSERT_EQ(rgba.size(), size_t(width * height * 4));
    // Gives a pointer to the four bytes of pixel (x, y) in the row-major RGBA buffer.
    auto at = [&](int x, int y) { return &rgba[(size_t(y) * width + x) * 4]; };
    // One pixel is sampled well inside each half. JPEG is lossy, so colours may be off by 6, but
    // alpha does not come from the file and must be exactly 255.
    for (auto [x, expectRed] : {std::pair{2, true}, std::pair{13, false}}) {
        const unsigned char* p = at(x, 4);
        EXPECT_NEAR(p[0], expectRed ? 250 : 0, 6);
        EXPECT_NEAR(p[1], 0, 6);
        EXPECT_NEAR(p[2], expectRed ? 0 : 250, 6);
        EXPECT_EQ(p[3], 255);
    }
}

TEST(ResourcesImage, MissingOrBrokenFilesAreRefused) {
    TempDir dir;
    // The broken inputs are cut from files that were valid, so each case fails for its own damage
    // and not for a badly made source.
    ASSERT_TRUE(fixtures::writePng(dir.file("good.png"), {2, 2, PNG_COLOR_TYPE_GRAY, 8, {1, 2, 3, 4}, {}, {}}));
    std::string good = fixtures::readFile(dir.file("good.png"));
    std::vector<uint8_t> rgb(16 * 16 * 3, 77);
    ASSERT_TRUE(fixtures::writeJpeg(dir.file("good.jpg"), 16, 16, rgb, 90));
    std::string jpeg = fixtures::readFile(dir.file("good.jpg"));

    // Sixteen bytes of PNG hold the signature and the length and type of the first chunk, but no
    // dimensions. Cutting 20 bytes from the end removes the 12-byte end chunk, the 4-byte checksum
    // of the pixel data and the last 4 bytes of that data, so the header still reads well and the
    // failure comes late. Three JPEG bytes are enough for the file to be recognised as JPEG before
    // the garbage begins.
    struct Broken {
        const char* label;
        std::string bytes;
    } cases[] = {
        {"empty", ""},
        {"text", "not a picture at all"},
        {"png header only", good.substr(0, 16)},
        {"png cut in the data", good.substr(0, good.size() - 20)},
        {"png with garbage after the signature", good.substr(0, 8) + std::string(200, '\x5a')},
        {"jpeg header only", jpeg.substr(0, 4)},
        {"jpeg with garbage after the marker", jpeg.substr(0, 3) + std::string(300, '\x01')},
    };
    for (const Broken& c : cases) {
        SCOPED_TRACE(c.label);
        dir.write("broken.png", c.bytes);
        // Only the return value is checked; what a refused file leaves in the size and pixels is
        // not fixed by this test.
        int w = -1, h = -1;
        Pixels rgba;
        EXPECT_FALSE(eng::decodeImageFile(dir.file("broken.png"), w, h, rgba));
    }
    int w = 0, h = 0;
    Pixels rgba;
    EXPECT_FALSE(eng::decodeImageFile(dir.file("absent.png"), w, h, rgba));
    // A folder exists at its path, so testing for existence alone would not refuse it.
    EXPECT_FALSE(eng::decodeImageFile(dir.path(), w, h, rgba)) << "a folder is not a picture";
}

}  // namespace
