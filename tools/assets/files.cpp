/*
 * Turns finished surfaces and sample buffers into files: PNG, JPEG and MP3, plus a contact sheet
 * of thumbnails. The writers report failure by returning false and leave the message to the
 * caller. Sound takes two steps: encodeMp3 fills a byte vector, which writeBytes then stores.
 * makeThumbnail hands out a surface that the caller must destroy, but not before writeContactSheet
 * has drawn it. splitNumberedName stands apart: it cuts a file name into the parts by which
 * picture recipes are looked up.
 */
#include "builder.h"

#include <jpeglib.h>
#include <lame/lame.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace pellorin::assets {

// Walks back over the trailing digits of the stem: "title_3.png" gives stem "title_3", base
// "title_" and number 3, while "menubg.png" gives base "menubg" and number 0.
void splitNumberedName(const std::string& fileName, std::string& stem, std::string& base, int& number) {
    size_t dot = fileName.rfind('.');
    stem = dot == std::string::npos ? fileName : fileName.substr(0, dot);
    size_t digits = stem.size();
    while (digits > 0 && stem[digits - 1] >= '0' && stem[digits - 1] <= '9') --digits;
    // No digits, nothing but digits, or more than four of them count as an unnumbered name. The
    // limit also keeps the atoi result below 10000.
    if (digits == stem.size() || digits == 0 || stem.size() - digits > 4) {
        base = stem;
        number = 0;
        return;
    }
    base = stem.substr(0, digits);
    number = std::atoi(stem.c_str() + digits);
}

bool writePng(cairo_surface_t* surface, const std::string& path) {
    cairo_surface_flush(surface);
    return cairo_surface_write_to_png(surface, path.c_str()) == CAIRO_STATUS_SUCCESS;
}

bool writeJpeg(cairo_surface_t* surface, const std::string& path, int quality) {
    cairo_surface_flush(surface);
    const int w = cairo_image_surface_get_width(surface);
    const int h = cairo_image_surface_get_height(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    FILE* out = std::fopen(path.c_str(), "wb");
    if (!out) return false;
    jpeg_compress_struct info;
    jpeg_error_mgr errors;
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    jpeg_stdio_dest(&info, out);
    info.image_width = w;
    info.image_height = h;
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    // The defaults depend on the input colour space, so that is set first. Quality comes after
    // them, because the defaults would overwrite it.
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, quality, TRUE);
    jpeg_start_compress(&info, TRUE);
    std::vector<unsigned char> row(static_cast<size_t>(w) * 3);
    while (info.next_scanline < info.image_height) {
        const uint32_t* px = reinterpret_cast<const uint32_t*>(data + static_cast<size_t>(info.next_scanline) * stride);
        for (int x = 0; x < w; ++x) {
            // Backgrounds are opaque; a translucent pixel is shown over white.
            uint32_t p = px[x];
            unsigned a = p >> 24;
            unsigned r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
            // Cairo stores colour premultiplied by alpha, so adding 255 - a completes the blend
            // over white: black at a = 128 becomes 127. Because r <= a, the sum stays within 255.
            row[x * 3 + 0] = static_cast<unsigned char>(r + (255 - a));
            row[x * 3 + 1] = static_cast<unsigned char>(g + (255 - a));
            row[x * 3 + 2] = static_cast<unsigned char>(b + (255 - a));
        }
        JSAMPROW rows[1] = {row.data()};
        jpeg_write_scanlines(&info, rows, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    return std::fclose(out) == 0;
}

bool encodeMp3(const std::vector<float>& samples, int sampleRate, int kbps, std::vector<unsigned char>& mp3) {
    lame_global_flags* lame = lame_init();
    if (!lame) return false;
    lame_set_num_channels(lame, 1);
    lame_set_mode(lame, MONO);
    lame_set_in_samplerate(lame, sampleRate);
    lame_set_out_samplerate(lame, sampleRate);
    lame_set_brate(lame, kbps);
    lame_set_VBR(lame, vbr_off);
    lame_set_quality(lame, 5);
    // The info frame carries encoder delay and padding so decoders can trim them: clips keep
    // their exact length and music loops stay seamless.
    lame_set_bWriteVbrTag(lame, 1);
    if (lame_init_params(lame) < 0) {
        lame_close(lame);
        return false;
    }
    std::vector<short> pcm(samples.size());
    for (size_t i = 0; i < samples.size(); ++i) {
        // Without the clamp a sample above 1.0 would not fit a short. 1.0 becomes 32767 and -1.0
        // becomes -32767.
        float s = std::clamp(samples[i], -1.0f, 1.0f);
        pcm[i] = static_cast<short>(std::lround(s * 32767.0f));
    }
    // LAME's documented worst case is 1.25 * samples + 7200 bytes. 16000 samples reserve 20000 +
    // 7200 + 8192 = 35392 bytes, cut to the used length after the flush.
    mp3.assign(static_cast<size_t>(1.25 * pcm.size() + 7200 + 8192), 0);
    size_t used = 0;
    const size_t chunk = 8192;
    for (size_t start = 0; start < pcm.size(); start += chunk) {
        int n = static_cast<int>(std::min(chunk, pcm.size() - start));
        int wrote = lame_encode_buffer(lame, pcm.data() + start, nullptr, n, mp3.data() + used,
                                       static_cast<int>(mp3.size() - used));
        if (wrote < 0) {
            lame_close(lame);
            return false;
        }
        used += static_cast<size_t>(wrote);
    }
    int tail = lame_encode_flush(lame, mp3.data() + used, static_cast<int>(mp3.size() - used));
    if (tail < 0) {
        lame_close(lame);
        return false;
    }
    used += static_cast<size_t>(tail);
    mp3.resize(used);
    unsigned char tag[4096];
    size_t tagSize = lame_get_lametag_frame(lame, tag, sizeof tag);
    // With the tag enabled LAME reserves the first frame for it. Its values are final after the
    // flush, so it is copied over the start here.
    if (tagSize > 0 && tagSize <= used) std::memcpy(mp3.data(), tag, tagSize);
    lame_close(lame);
    return true;
}

bool writeBytes(const std::string& path, const std::vector<unsigned char>& bytes) {
    FILE* out = std::fopen(path.c_str(), "wb");
    if (!out) return false;
    size_t wrote = std::fwrite(bytes.data(), 1, bytes.size(), out);
    // fclose comes first, so the file is closed even after a short write, and an error in its
    // final flush still counts.
    return std::fclose(out) == 0 && wrote == bytes.size();
}

Thumbnail makeThumbnail(const std::string& name, cairo_surface_t* picture, int box) {
    Thumbnail t;
    t.name = name;
    t.width = cairo_image_surface_get_width(picture);
    t.height = cairo_image_surface_get_height(picture);
    // Shrinks but does not enlarge: 800 x 480 in a box of 96 gives min(0.12, 0.2) = 0.12, so 96 x
    // 58.
    double scale = std::min(1.0, std::min(double(box) / t.width, double(box) / t.height));
    int tw = std::max(1, static_cast<int>(std::lround(t.width * scale)));
    int th = std::max(1, static_cast<int>(std::lround(t.height * scale)));
    t.image = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, tw, th);
    cairo_t* cr = cairo_create(t.image);
    cairo_scale(cr, scale, scale);
    cairo_set_source_surface(cr, picture, 0, 0);
    // The filter belongs to the source pattern, so it has to be set after cairo_set_source_surface
    // has made that pattern.
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
    cairo_paint(cr);
    cairo_destroy(cr);
    return t;
}

bool writeContactSheet(const std::vector<Thumbnail>& thumbs, int box, PangoFontMap* fontMap, const std::string& path) {
    const int columns = 16;
    const int cellW = box + 12, cellH = box + 34;
    // Rounds up: 17 thumbnails need (17 + 15) / 16 = 2 rows.
    const int rows = (static_cast<int>(thumbs.size()) + columns - 1) / columns;
    Canvas sheet(columns * cellW, std::max(1, rows) * cellH, 1, 1, fontMap);
    cairo_t* cr = sheet.cr();
    sheet.setColor(hex(0x5A6B66));
    cairo_paint(cr);
    for (size_t i = 0; i < thumbs.size(); ++i) {
        const Thumbnail& t = thumbs[i];
        int x = static_cast<int>(i % columns) * cellW, y = static_cast<int>(i / columns) * cellH;
        // Checkerboard shows transparency.
        for (int cy = 0; cy < box; cy += 8)
            for (int cx = 0; cx < box; cx += 8) {
                sheet.setColor(((cx + cy) / 8) % 2 ? hex(0xD8D8D8) : hex(0xF4F4F4));
                cairo_rectangle(cr, x + 6 + cx, y + 4 + cy, 8, 8);
                cairo_fill(cr);
            }
        int tw = cairo_image_surface_get_width(t.image), th = cairo_image_surface_get_height(t.image);
        cairo_set_source_surface(cr, t.image, x + 6 + (box - tw) / 2, y + 4 + (box - th) / 2);
        cairo_paint(cr);
        std::string label = t.name + " " + std::to_string(t.width) + "x" + std::to_string(t.height);
        sheet.text(label, Font::Sans, false, 10, x + cellW / 2.0, y + box + 18, palette::white, cellW - 4);
    }
    return writePng(sheet.surface(), path);
}

}  // namespace pellorin::assets
