// The asset builder and the media it puts into the package: the manifest format, that every
// listed file is there and decodes at its listed size or length, that music loops join
// smoothly, and that the builder is deterministic and refuses names it cannot make.
#include "manifest.h"

#include <gtest/gtest.h>
#include <jpeglib.h>
#include <mpg123.h>
#include <png.h>

#include <dirent.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

using namespace pellorin::assets;

namespace {

// Loads the manifest from its compiled-in path; the package tests walk its entries, decode the
// named files from the package directory through libpng, libjpeg or mpg123, and compare what comes
// out with the entry. The format tests instead feed small texts straight to the parser, or a
// temporary table to the emoji loader. The builder tests run the real builder as a child process
// that writes into temporary directories, then judge its exit status and the bytes it left. A
// manifest that fails to load is recorded as a test failure here, yet the caller still gets
// whatever entries were filled in. Sound tests call mpg123_init before they decode.
std::vector<MediaEntry> manifest() {
    std::vector<MediaEntry> entries;
    std::string error;
    EXPECT_TRUE(loadManifest(PELLORIN_MEDIA_MANIFEST, entries, error)) << error;
    return entries;
}

std::string packagePath(const std::string& name) { return std::string(PELLORIN_PACKAGE_DIR) + "/" + name; }

// Here a file exists when it can be opened for reading, so one without read permission counts as
// missing.
bool fileExists(const std::string& path) {
    FILE* f = std::fopen(path.c_str(), "rb");
    if (f) std::fclose(f);
    return f != nullptr;
}

struct Picture {
    int width = 0, height = 0;
    bool anyVisible = false;  // at least one pixel that is not fully transparent
    std::vector<unsigned char> rgba;
};

// Decodes to RGBA with libpng's simplified reader. The format has to be set between the begin and
// finish calls: PNG_IMAGE_SIZE depends on it, and only then comes to four bytes per pixel. On
// failure pic is left untouched.
bool decodePng(const std::string& path, Picture& pic) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) return false;
    image.format = PNG_FORMAT_RGBA;
    std::vector<unsigned char> pixels(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) return false;
    pic.width = static_cast<int>(image.width);
    pic.height = static_cast<int>(image.height);
    // Alpha is the fourth byte of a pixel, so the scan starts at 3 and steps by 4: a 2 x 1 picture
    // has 8 bytes with alpha at 3 and 7. It stops at the first visible pixel.
    for (size_t i = 3; i < pixels.size() && !pic.anyVisible; i += 4) pic.anyVisible = pixels[i] > 0;
    pic.rgba.swap(pixels);
    return true;
}

bool decodeJpeg(const std::string& path, Picture& pic) {
    FILE* in = std::fopen(path.c_str(), "rb");
    if (!in) return false;
    jpeg_decompress_struct info;
    jpeg_error_mgr errors;
    info.err = jpeg_std_error(&errors);
    jpeg_create_decompress(&info);
    jpeg_stdio_src(&info, in);
    bool ok = jpeg_read_header(&info, TRUE) == JPEG_HEADER_OK && jpeg_start_decompress(&info);
    if (ok) {
        // The output size is settled only once jpeg_start_decompress has run, so the row buffer is
        // sized after it. One buffer serves all rows.
        std::vector<unsigned char> row(info.output_width * info.output_components);
        // The rows must be read to the end, because jpeg_finish_decompress treats unread scanlines
        // as an error.
        while (info.output_scanline < info.output_height) {
            JSAMPROW rows[1] = {row.data()};
            jpeg_read_scanlines(&info, rows, 1);
        }
        pic.width = static_cast<int>(info.output_width);
        pic.height = static_cast<int>(info.output_height);
        // JPEG has no alpha channel, so a decoded picture can't be transparent.
        pic.anyVisible = true;
        jpeg_finish_decompress(&info);
    }
    jpeg_destroy_decompress(&info);
    std::fclose(in);
    return ok;
}

struct Clip {
    long rate = 0;
    int channels = 0;
    std::vector<float> samples;
};

// Decodes a whole clip to float samples, appended to clip.samples. Gapless mode cuts the encoder's
// delay and padding, which the exact length check relies on.
bool decodeMp3(const std::string& path, Clip& clip) {
    mpg123_handle* h = mpg123_new(nullptr, nullptr);
    if (!h) return false;
    mpg123_param(h, MPG123_FLAGS, MPG123_GAPLESS | MPG123_QUIET, 0);
    // The default output formats are cleared first, so the next call leaves 44.1 kHz floats as the
    // only choice. The read loop depends on that, because it stores the decoder's bytes directly
    // in a float vector.
    mpg123_format_none(h);
    mpg123_format(h, 44100, MPG123_MONO | MPG123_STEREO, MPG123_ENC_FLOAT_32);
    bool ok = mpg123_open(h, path.c_str()) == MPG123_OK;
    int encoding = 0;
    ok = ok && mpg123_getformat(h, &clip.rate, &clip.channels, &encoding) == MPG123_OK;
    std::vector<float> chunk(8192);
    while (ok) {
        size_t bytes = 0;
        int rc = mpg123_read(h, reinterpret_cast<unsigned char*>(chunk.data()), chunk.size() * sizeof(float), &bytes);
        // The samples are kept before the return code is looked at, since a read may deliver data
        // together with a code other than MPG123_OK. The count comes in bytes: 32768 of them are
        // 8192 floats.
        clip.samples.insert(clip.samples.end(), chunk.begin(), chunk.begin() + bytes / sizeof(float));
        if (rc == MPG123_DONE) break;
        // A format notice is normal in a stream and reading goes on. Another code clears ok, which
        // ends the loop and makes the function return false.
        if (rc != MPG123_OK && rc != MPG123_NEW_FORMAT) ok = false;
    }
    mpg123_close(h);
    mpg123_delete(h);
    return ok;
}

// Root mean square, the loudness measure of the sound tests: a clip held at 0.5 gives 0.5. An
// empty clip gives 0 rather than a division by zero, so it counts as silent.
double rms(const std::vector<float>& s) {
    double sum = 0;
    for (float v : s) sum += double(v) * v;
    return s.empty() ? 0 : std::sqrt(sum / s.size());
}

bool readBytes(const std::string& path, std::string& bytes) { return readWholeFile(path, bytes); }

// mkdtemp writes the chosen name over the X characters, which is why it gets the string's own
// writable buffer. Failure gives an empty string, which the callers assert against before they
// build paths.
std::string makeTempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "pellorin-assets-XXXXXX").string();
    const char* dir = mkdtemp(pattern.data());
    return dir ? dir : "";
}

// Deletes the plain files of one directory and then the directory itself. It doesn't descend, and
// a directory that still holds something can't be removed, so callers clear an inner directory
// before the outer one. A directory that was never created does no harm.
void removeDir(const std::string& dir) {
    if (DIR* d = opendir(dir.c_str())) {
        while (dirent* e = readdir(d)) {
            std::string n = e->d_name;
            if (n != "." && n != "..") std::remove((dir + "/" + n).c_str());
        }
        closedir(d);
    }
    std::remove(dir.c_str());
}

// Runs the builder through the shell and returns its exit code, or -1 when it didn't exit
// normally, for example after a signal. Paths stand in single quotes, but the names in only are
// added bare, so they must be plain file names.
int runBuilder(const std::string& manifestPath, const std::string& outDir, const std::vector<std::string>& only,
               const std::string& itemsPath = PELLORIN_MEDIA_ITEMS) {
    // The font libraries keep caches for the whole process; leak reports of the child mean nothing.
    std::string cmd = "ASAN_OPTIONS=detect_leaks=0 '" + std::string(PELLORIN_ASSETS_BUILDER) + "' --manifest '" +
                      manifestPath + "' --items '" + itemsPath + "' --out '" + outDir +
                      "' --no-contact-sheet --jobs 2";
    for (const std::string& name : only) cmd += " --only " + name;
    cmd += " 2>/dev/null";
    int status = std::system(cmd.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Members of a numbered family ("game656_gate_success1.mp3" ... "5"), keyed by the name before the number.
std::map<std::string, std::vector<MediaEntry>> numberedFamilies(MediaKind kind) {
    std::map<std::string, std::vector<MediaEntry>> families;
    for (const MediaEntry& e : manifest()) {
        if (e.kind != kind) continue;
        std::string stem = e.name.substr(0, e.name.rfind('.'));
        // Finds where the trailing digits begin. For the stem "title_2" the last non-digit is at
        // index 5, so digits is 6 and the key is "title_". For "btn_main" digits equals the length
        // and the file is left out.
        size_t digits = stem.find_last_not_of("0123456789") + 1;
        if (digits < stem.size()) families[stem.substr(0, digits)].push_back(e);
    }
    // A single numbered file has nothing to be compared with, so families of one are dropped.
    // erase returns the next iterator, which keeps the loop valid while it deletes.
    for (auto it = families.begin(); it != families.end();) it = it->second.size() < 2 ? families.erase(it) : std::next(it);
    return families;
}

// Normalised correlation of two clips over their common length: 1 for the same sound.
double similarity(const std::vector<float>& a, const std::vector<float>& b) {
    size_t n = std::min(a.size(), b.size());
    double ab = 0, aa = 0, bb = 0;
    for (size_t i = 0; i < n; ++i) {
        ab += double(a[i]) * b[i];
        aa += double(a[i]) * a[i];
        bb += double(b[i]) * b[i];
    }
    // Loudness cancels out, so a quieter copy still scores 1. For {1, 0} and {1, 1} the sums are
    // 1, 1 and 2, which gives about 0.71. A silent or empty clip has no direction to compare and
    // counts as identical, so it fails the variant test.
    return aa > 0 && bb > 0 ? ab / std::sqrt(aa * bb) : 1.0;
}

}  // namespace

// ---------------------------------------------------------------- manifest format

TEST(AssetsManifest, ReadsEntriesAndSkipsCommentsAndBlankLines) {
    const std::string text =
        "# pictures\n"
        "\n"
        "btn_main.png\tpng\t128\t50\tresult button\n"
        "game655_gatebg1.jpg\tjpg\t800\t480\tmap background\r\n"
        "ef_btn.mp3\tmp3\t120\t44100\tclick\n";
    std::vector<MediaEntry> entries;
    std::string error;
    ASSERT_TRUE(parseManifest(text, entries, error)) << error;
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0].name, "btn_main.png");
    EXPECT_EQ(entries[0].width, 128);
    EXPECT_EQ(entries[0].line, 3);
    EXPECT_EQ(entries[1].kind, MediaKind::Jpeg);
    // This line ended in a carriage return and a line feed; the description must not keep the
    // carriage return.
    EXPECT_EQ(entries[1].description, "map background");
    EXPECT_EQ(entries[2].kind, MediaKind::Mp3);
    EXPECT_EQ(soundSampleCount(entries[2]), 5292);  // 120 ms at 44.1 kHz
}

TEST(AssetsManifest, RejectsMalformedLinesNamingTheLine) {
    const struct {
        const char* text;
        const char* expected;
    } cases[] = {
        {"a.png\tpng\t10\n", "line 1: expected 5"},
        {"a.png\tgif\t10\t10\tx\n", "unknown kind"},
        {"a.jpg\tpng\t10\t10\tx\n", "not a bare .png name"},
        {"sub/a.png\tpng\t10\t10\tx\n", "not a bare .png name"},
        {"a.png\tpng\t0\t10\tx\n", "positive integers"},
        {"a.png\tpng\t10\t-4\tx\n", "positive integers"},
        {"a.png\tpng\t10\t10\tx\n# c\na.png\tpng\t20\t20\ty\n", "line 3: duplicate"},
        {"# only comments\n", "lists no files"},
    };
    for (const auto& c : cases) {
        std::vector<MediaEntry> entries;
        std::string error;
        EXPECT_FALSE(parseManifest(c.text, entries, error)) << c.text;
        EXPECT_NE(error.find(c.expected), std::string::npos) << c.text << " gave: " << error;
    }
}

TEST(AssetsManifest, EmojiTableSkipsHeaderAndRowsWithoutEmoji) {
    std::string dir = makeTempDir();
    ASSERT_FALSE(dir.empty());
    const std::string path = dir + "/items.tsv";
    FILE* f = std::fopen(path.c_str(), "w");
    ASSERT_NE(f, nullptr);
    // Of the four lines only the one with id 1 has both a number and an emoji. The row with id 2
    // ends in an empty last column and must not leave an empty entry in the map.
    std::fputs("id\ttext\tgroup\thexcode\temoji\n1\t苹果\t水果\t1F34E\t🍎\n2\t空\t水果\t\t\n# note\n", f);
    std::fclose(f);
    std::map<int, std::string> emoji;
    std::string error;
    EXPECT_TRUE(loadEmojiTable(path, emoji, error));
    ASSERT_EQ(emoji.size(), 1u);
    EXPECT_EQ(emoji[1], "🍎");
    EXPECT_FALSE(loadEmojiTable(dir + "/missing.tsv", emoji, error));
    removeDir(dir);
}

// ---------------------------------------------------------------- the package

TEST(AssetsPackage, HoldsExactlyTheManifestFiles) {
    // Checks both directions: a listed name must be in the package, and a media file in the
    // package must be listed. Files with other endings are ignored, and so is the contact sheet.
    std::set<std::string> listed;
    for (const MediaEntry& e : manifest()) {
        listed.insert(e.name);
        EXPECT_TRUE(fileExists(packagePath(e.name))) << e.name << " is missing from the package";
    }
    DIR* dir = opendir(PELLORIN_PACKAGE_DIR);
    ASSERT_NE(dir, nullptr);
    while (dirent* d = readdir(dir)) {
        std::string n = d->d_name;
        bool media = n.size() > 4 && (n.ends_with(".png") || n.ends_with(".jpg") || n.ends_with(".mp3"));
        if (media && n != "contact_sheet.png") {
            EXPECT_TRUE(listed.count(n)) << n << " is in the package but not listed";
        }
    }
    closedir(dir);
}

TEST(AssetsPackage, PicturesDecodeAtTheirListedSizeAndAreNotBlank) {
    for (const MediaEntry& e : manifest()) {
        if (e.kind == MediaKind::Mp3) continue;
        Picture pic;
        bool decoded = e.kind == MediaKind::Png ? decodePng(packagePath(e.name), pic) : decodeJpeg(packagePath(e.name), pic);
        // Decoding is asserted, because the size checks below would only compare zeros after a
        // failure.
        ASSERT_TRUE(decoded) << e.name;
        EXPECT_EQ(pic.width, e.width) << e.name;
        EXPECT_EQ(pic.height, e.height) << e.name;
        EXPECT_TRUE(pic.anyVisible) << e.name << " is fully transparent";
    }
}

TEST(AssetsPackage, SoundsDecodeToAudibleMonoClipsOfTheListedLength) {
    ASSERT_EQ(mpg123_init(), MPG123_OK);
    for (const MediaEntry& e : manifest()) {
        if (e.kind != MediaKind::Mp3) continue;
        Clip clip;
        ASSERT_TRUE(decodeMp3(packagePath(e.name), clip)) << e.name;
        // For a sound the two number columns mean something else: width holds the length in
        // milliseconds and height the sample rate.
        EXPECT_EQ(clip.rate, e.height) << e.name;
        EXPECT_EQ(clip.channels, 1) << e.name;
        // The info frame lets a gapless decoder trim the encoder's delay and padding exactly.
        EXPECT_EQ(static_cast<long>(clip.samples.size()), soundSampleCount(e)) << e.name;
        EXPECT_GT(rms(clip.samples), 0.01) << e.name << " is (nearly) silent";
    }
}

TEST(AssetsPackage, MusicLoopsJoinWithoutAClick) {
    ASSERT_EQ(mpg123_init(), MPG123_OK);
    int loops = 0;
    for (const MediaEntry& e : manifest()) {
        if (e.kind != MediaKind::Mp3 || e.name.find("bgmusic") == std::string::npos) continue;
        ++loops;
        Clip clip;
        ASSERT_TRUE(decodeMp3(packagePath(e.name), clip)) << e.name;
        // This must hold before the step statistics, which index into a vector that has to be
        // non-empty.
        ASSERT_GT(clip.samples.size(), 44100u) << e.name;
        EXPECT_GE(clip.samples.size(), 10u * 44100) << e.name << " is shorter than 10 s";
        EXPECT_LE(clip.samples.size(), 30u * 44100) << e.name << " is longer than 30 s";
        // The step from the last sample back to the first must look like any other step.
        std::vector<float> steps;
        for (size_t i = 1; i < clip.samples.size(); ++i) steps.push_back(std::fabs(clip.samples[i] - clip.samples[i - 1]));
        // Puts the 99.9th percentile in its place without a full sort. A loop of 441000 samples
        // has 440999 steps, so index 440558 is taken and 440 steps may be larger.
        std::nth_element(steps.begin(), steps.begin() + steps.size() * 999 / 1000, steps.end());
        float typicalLargeStep = steps[steps.size() * 999 / 1000];
        float seam = std::fabs(clip.samples.front() - clip.samples.back());
        // The seam is measured against the music's own steps, so lively music may have a larger
        // one. The small constant keeps very quiet loops from failing on rounding noise.
        EXPECT_LE(seam, typicalLargeStep * 1.5f + 1e-4f) << e.name << " clicks at its loop point";
        EXPECT_LT(rms(clip.samples), 0.2) << e.name << " is too loud to talk over";
    }
    // Without the count, a change in naming would let the filter match nothing and the test pass
    // unnoticed.
    EXPECT_EQ(loops, 10);
}

TEST(AssetsPackage, NumberedSoundVariantsSoundDifferent) {
    ASSERT_EQ(mpg123_init(), MPG123_OK);
    auto families = numberedFamilies(MediaKind::Mp3);
    EXPECT_GE(families.size(), 8u);
    for (const auto& [base, members] : families) {
        std::vector<Clip> clips(members.size());
        for (size_t i = 0; i < members.size(); ++i) ASSERT_TRUE(decodeMp3(packagePath(members[i].name), clips[i]));
        // Compares every pair within a family, so five variants make ten comparisons.
        for (size_t i = 0; i < clips.size(); ++i)
            for (size_t j = i + 1; j < clips.size(); ++j)
                EXPECT_LT(similarity(clips[i].samples, clips[j].samples), 0.9)
                    << members[i].name << " and " << members[j].name << " sound alike";
    }
}

TEST(AssetsPackage, AnimationFramesDifferFromFrameToFrame) {
    for (const auto& [base, members] : numberedFamilies(MediaKind::Png)) {
        if (base == "game658_pic") continue;  // quiz pictures, not frames
        std::vector<Picture> frames(members.size());
        for (size_t i = 0; i < members.size(); ++i) ASSERT_TRUE(decodePng(packagePath(members[i].name), frames[i]));
        // Only neighbours are compared, in manifest order. A frame may come back later in the
        // sequence, as in a swing that returns.
        for (size_t i = 1; i < frames.size(); ++i)
            EXPECT_TRUE(frames[i].rgba != frames[i - 1].rgba) << members[i].name << " repeats the frame before it";
    }
}

// ---------------------------------------------------------------- the builder

TEST(AssetsBuilder, SameSourcesGiveTheSameBytes) {
    // One of each kind of recipe: text on a button, a JPEG panorama, an emoji card, an effect, a loop.
    const std::vector<std::string> subset = {"btn_main.png", "title_2.png", "game655_gatebg3.jpg", "game658_pic7.png",
                                             "game655_tiles.png", "ef_btn.mp3", "game656_gate_success3.mp3",
                                             "bgmusic_gate.mp3"};
    std::string first = makeTempDir(), second = makeTempDir();
    ASSERT_FALSE(first.empty());
    ASSERT_FALSE(second.empty());
    EXPECT_EQ(runBuilder(PELLORIN_MEDIA_MANIFEST, first, subset), 0);
    EXPECT_EQ(runBuilder(PELLORIN_MEDIA_MANIFEST, second, subset), 0);
    for (const std::string& name : subset) {
        std::string a, b, packaged;
        ASSERT_TRUE(readBytes(first + "/" + name, a)) << name;
        ASSERT_TRUE(readBytes(second + "/" + name, b)) << name;
        // Comparing inside EXPECT_TRUE keeps the raw file bytes out of the failure message.
        EXPECT_TRUE(a == b) << name << " differs between two builds";
        // The full, many-threaded package build made the same bytes.
        ASSERT_TRUE(readBytes(packagePath(name), packaged)) << name;
        EXPECT_TRUE(a == packaged) << name << " differs from the package's copy";
    }
    removeDir(first);
    removeDir(second);
}

TEST(AssetsBuilder, RefusesAManifestNameItHasNoRecipeFor) {
    std::string dir = makeTempDir();
    ASSERT_FALSE(dir.empty());
    const std::string manifestPath = dir + "/manifest.tsv";
    FILE* f = std::fopen(manifestPath.c_str(), "w");
    ASSERT_NE(f, nullptr);
    // The known name stands first, so a builder that drew pictures as it went would have left
    // btn_main.png behind before it reached the unknown one.
    std::fputs("btn_main.png\tpng\t128\t50\tknown\nnot_a_picture.png\tpng\t10\t10\tunknown\n", f);
    std::fclose(f);
    std::string out = dir + "/out";
    EXPECT_NE(runBuilder(manifestPath, out, {}), 0);
    EXPECT_FALSE(fileExists(out + "/btn_main.png")) << "nothing is drawn when a recipe is missing";
    removeDir(out);
    removeDir(dir);
}

TEST(AssetsBuilder, RefusesAPictureWhoseCharactersNoFontCanShow) {
    std::string dir = makeTempDir();
    ASSERT_FALSE(dir.empty());
    const std::string items = dir + "/items.tsv";
    FILE* f = std::fopen(items.c_str(), "w");
    ASSERT_NE(f, nullptr);
    // A private-use character has no glyph in any font: it would show as a box.
    std::fputs("id\ttext\tgroup\thexcode\temoji\n7\t蝴蝶\t昆虫\tE000\t\xEE\x80\x80\n", f);
    std::fclose(f);
    std::string out = dir + "/out";
    // The real manifest is kept and only the item table is swapped. Its single row has id 7, the
    // number of the one picture asked for.
    EXPECT_NE(runBuilder(PELLORIN_MEDIA_MANIFEST, out, {"game658_pic7.png"}, items), 0);
    EXPECT_FALSE(fileExists(out + "/game658_pic7.png"));
    removeDir(out);
    removeDir(dir);
}
