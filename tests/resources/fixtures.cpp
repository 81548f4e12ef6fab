/*
 * Creates a throwaway folder and writes real PNG and JPEG files into it, so that tests can feed
 * decoders genuine input. The folder lives as long as its TempDir object and is deleted with
 * everything in it by the destructor. Both picture writers open the file first, pass the pixels to
 * the library row by row, and return true only when the file also closes without error. The file
 * reader returns raw bytes, which lets tests compare files or cut them short.
 */
#include "fixtures.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <jpeglib.h>
#include <png.h>

namespace fixtures {

TempDir::TempDir() {
    // mkdtemp replaces the six X characters in place with a unique suffix, so the pattern has to
    // be a writable string.
    std::string pattern = (std::filesystem::temp_directory_path() / "pellorin-test-XXXXXX").string();
    char* made = ::mkdtemp(pattern.data());
    path_ = made ? made : "";
}

TempDir::~TempDir() {
    // The error_code overload keeps a failed removal from throwing out of the destructor. An empty
    // path means no folder was made.
    std::error_code ignored;
    if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
}

void TempDir::writeTo(const std::string& path, const std::string& bytes) {
    // Truncating lets a test write the same name again without leftovers of a longer earlier file.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

bool writePng(const std::string& path, const PngSpec& picture) {
    FILE* out = std::fopen(path.c_str(), "wb");
    if (!out) return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // libpng reports errors by jumping back here, where setjmp then returns non-zero and the
    // writer cleans up.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        std::fclose(out);
        return false;
    }
    png_init_io(png, out);
    png_set_IHDR(png, info, picture.width, picture.height, picture.bitDepth, picture.colorType,
                 picture.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    if (picture.colorType == PNG_COLOR_TYPE_PALETTE) {
        std::vector<png_color> colours;
        // Palette bytes are taken in threes; an incomplete triple at the end is dropped.
        for (size_t i = 0; i + 2 < picture.palette.size(); i += 3)
            colours.push_back({picture.palette[i], picture.palette[i + 1], picture.palette[i + 2]});
        png_set_PLTE(png, info, colours.data(), int(colours.size()));
        if (!picture.paletteAlpha.empty())
            png_set_tRNS(png, info, picture.paletteAlpha.data(), int(picture.paletteAlpha.size()), nullptr);
    }
    png_write_info(png, info);
    // The row size comes from the samples, which also covers packed depths: 2 bytes for 2 rows of
    // 2-bit pixels give 1 byte a row. The height must not be 0.
    size_t rowBytes = picture.samples.size() / picture.height;
    // An interlaced picture needs every row sent once per pass, seven passes for Adam7; a plain
    // one takes a single pass.
    for (int pass = png_set_interlace_handling(png); pass > 0; --pass)
        for (int y = 0; y < picture.height; ++y) png_write_row(png, picture.samples.data() + rowBytes * y);
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    // Buffered data may reach the disk only on closing, so a full disk can first show here.
    return std::fclose(out) == 0;
}

bool writeJpeg(const std::string& path, int width, int height, const std::vector<uint8_t>& rgb, int quality) {
    FILE* out = std::fopen(path.c_str(), "wb");
    if (!out) return false;
    jpeg_compress_struct info;
    jpeg_error_mgr errors;
    // The standard handler ends the process on a fatal libjpeg error, so false is returned only
    // for a failure to open or close the file.
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    jpeg_stdio_dest(&info, out);
    info.image_width = width;
    info.image_height = height;
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, quality, TRUE);
    jpeg_start_compress(&info, TRUE);
    while (info.next_scanline < info.image_height) {
        // The library wants a non-const row pointer but only reads from it. The vector must hold
        // width * height * 3 bytes.
        JSAMPROW row = const_cast<uint8_t*>(rgb.data()) + size_t(info.next_scanline) * width * 3;
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    return std::fclose(out) == 0;
}

std::string readFile(const std::string& path) {
    // A file that cannot be opened gives an empty string, the same as an empty file.
    std::ifstream in(path, std::ios::binary);
    std::ostringstream buffer;
    buffer << in.rdbuf();
    return buffer.str();
}

}  // namespace fixtures
