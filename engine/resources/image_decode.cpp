// PNG and JPEG decoding into straight RGBA8, chosen by the file's magic bytes (not its name).

#include <csetjmp>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <jpeglib.h>
#include <png.h>

#include "engine/resources/texture_cache.h"

namespace eng {

namespace {

// Refuses pictures whose pixel buffer would not fit a sane budget (a forged header).
constexpr long long kMaxPixels = 16384LL * 16384LL;

bool readWholeFile(const std::string& path, std::string& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream buffer;
    buffer << in.rdbuf();
    if (in.bad()) return false;
    out = std::move(buffer).str();
    return true;
}

struct PngSource {
    const std::string* bytes;
    size_t offset;
};

void pngRead(png_structp png, png_bytep out, png_size_t count) {
    auto* source = static_cast<PngSource*>(png_get_io_ptr(png));
    if (source->bytes->size() - source->offset < count) png_error(png, "truncated");
    std::memcpy(out, source->bytes->data() + source->offset, count);
    source->offset += count;
}

void pngQuiet(png_structp, png_const_charp) {}

// The full libpng reader rather than the simplified one: the simplified reader treats 16-bit
// samples as linear light and re-encodes them, which shifts the colours of 16-bit files.
// Kept free of C++ objects with destructors between setjmp and any longjmp.
bool decodePngInto(const std::string& bytes, unsigned char*& out, size_t& outSize, int& width, int& height) {
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, pngQuiet);
    if (!png) return false;
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        return false;
    }
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    PngSource source{&bytes, 0};
    png_set_read_fn(png, &source, pngRead);
    png_read_info(png, info);
    png_uint_32 w = png_get_image_width(png, info), h = png_get_image_height(png, info);
    if ((long long)w * h > kMaxPixels) png_error(png, "too large");
    int colourType = png_get_color_type(png, info);
    png_set_expand(png);  // palette to RGB, grey below 8 bits to 8, tRNS to alpha
    png_set_strip_16(png);
    if (colourType == PNG_COLOR_TYPE_GRAY || colourType == PNG_COLOR_TYPE_GRAY_ALPHA) png_set_gray_to_rgb(png);
    png_set_add_alpha(png, 0xff, PNG_FILLER_AFTER);  // no effect when alpha is already there
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
    if (png_get_rowbytes(png, info) != size_t(w) * 4) png_error(png, "unexpected layout");
    width = int(w);
    height = int(h);
    outSize = size_t(w) * h * 4;
    out = static_cast<unsigned char*>(std::malloc(outSize ? outSize : 1));
    if (!out) png_error(png, "out of memory");
    for (int pass = png_set_interlace_handling(png); pass > 0; --pass)
        for (png_uint_32 y = 0; y < h; ++y) png_read_row(png, out + size_t(y) * w * 4, nullptr);
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    return true;
}

struct JpegErrorTrap {
    jpeg_error_mgr base;
    std::jmp_buf jump;
};

void jpegFail(j_common_ptr info) {
    std::longjmp(reinterpret_cast<JpegErrorTrap*>(info->err)->jump, 1);
}

void jpegQuiet(j_common_ptr, int) {}

// Kept free of C++ objects with destructors between setjmp and any longjmp.
bool decodeJpegInto(const std::string& bytes, jpeg_decompress_struct& info, unsigned char*& out,
                    size_t& outSize, int& width, int& height) {
    JpegErrorTrap trap;
    info.err = jpeg_std_error(&trap.base);
    trap.base.error_exit = jpegFail;
    trap.base.emit_message = jpegQuiet;
    if (setjmp(trap.jump)) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
    jpeg_read_header(&info, TRUE);
    const bool cmyk = info.jpeg_color_space == JCS_CMYK || info.jpeg_color_space == JCS_YCCK;
    info.out_color_space = cmyk ? JCS_CMYK : JCS_EXT_RGBA;
    if ((long long)info.image_width * info.image_height > kMaxPixels) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    jpeg_start_decompress(&info);
    width = int(info.output_width);
    height = int(info.output_height);
    outSize = size_t(width) * height * 4;
    out = static_cast<unsigned char*>(std::malloc(outSize));
    if (!out) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    while (info.output_scanline < info.output_height) {
        JSAMPROW row = out + size_t(info.output_scanline) * width * 4;
        jpeg_read_scanlines(&info, &row, 1);
    }
    if (cmyk) {
        // Adobe writes CMYK inverted; multiply each ink by K to get RGB.
        for (size_t i = 0; i < outSize; i += 4) {
            unsigned k = out[i + 3];
            out[i] = (unsigned char)(out[i] * k / 255);
            out[i + 1] = (unsigned char)(out[i + 1] * k / 255);
            out[i + 2] = (unsigned char)(out[i + 2] * k / 255);
            out[i + 3] = 255;
        }
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return true;
}

bool decodeJpegBytes(const std::string& bytes, unsigned char*& out, size_t& outSize, int& width, int& height) {
    jpeg_decompress_struct info;
    std::memset(&info, 0, sizeof info);
    return decodeJpegInto(bytes, info, out, outSize, width, height);
}

using Decoder = bool (*)(const std::string&, unsigned char*&, size_t&, int&, int&);

bool decodeWith(Decoder decoder, const std::string& bytes, int& width, int& height, std::vector<unsigned char>& rgba) {
    unsigned char* out = nullptr;
    size_t outSize = 0;
    int w = 0, h = 0;
    // `out` lives here, not in the function that calls setjmp, so after a longjmp it still
    // names the buffer to free.
    bool ok = decoder(bytes, out, outSize, w, h);
    if (ok) {
        rgba.assign(out, out + outSize);
        width = w;
        height = h;
    }
    std::free(out);
    return ok;
}

}  // namespace

bool decodeImageBytes(const std::string& bytes, int& width, int& height, std::vector<unsigned char>& rgba) {
    static const unsigned char pngMagic[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (bytes.size() >= 8 && std::memcmp(bytes.data(), pngMagic, 8) == 0)
        return decodeWith(decodePngInto, bytes, width, height, rgba);
    if (bytes.size() >= 3 && (unsigned char)bytes[0] == 0xFF && (unsigned char)bytes[1] == 0xD8 &&
        (unsigned char)bytes[2] == 0xFF)
        return decodeWith(decodeJpegBytes, bytes, width, height, rgba);
    return false;
}

bool decodeImageFile(const std::string& path, int& width, int& height, std::vector<unsigned char>& rgba) {
    std::string bytes;
    if (path.empty() || !readWholeFile(path, bytes)) return false;
    return decodeImageBytes(bytes, width, height, rgba);
}

}  // namespace eng
