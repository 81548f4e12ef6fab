// pellorin-assets: builds every picture and sound that the media manifest lists.
//   pellorin-assets --manifest content/media_manifest.tsv --items content/game658_items.tsv
//                   --out <folder> [--only <file name>]... [--jobs N] [--no-contact-sheet] [--stamp <file>]
// Exit status 0 only when every listed file was written.
#include "builder.h"

#include <fontconfig/fontconfig.h>
#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <set>
#include <thread>

using namespace pellorin::assets;

namespace {

constexpr int kThumbBox = 96;

// An empty set in only means the whole manifest, jobs = 0 means one thread per core, and an empty
// stamp means no stamp file.
struct Options {
    std::string manifest, items, out, stamp;
    std::set<std::string> only;
    int jobs = 0;
    bool contactSheet = true;
};

bool parseArgs(int argc, char** argv, Options& o) {
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        // Takes the next argument and advances i past it, so the loop does not read the value as
        // an option. It fails when the option is the last argument.
        auto value = [&](std::string& into) {
            if (i + 1 >= argc) return false;
            into = argv[++i];
            return true;
        };
        std::string v;
        if (a == "--manifest") {
            if (!value(o.manifest)) return false;
        } else if (a == "--items") {
            if (!value(o.items)) return false;
        } else if (a == "--out") {
            if (!value(o.out)) return false;
        } else if (a == "--stamp") {
            if (!value(o.stamp)) return false;
        } else if (a == "--only") {
            if (!value(v)) return false;
            o.only.insert(v);
        } else if (a == "--jobs") {
            if (!value(v)) return false;
            // Text that is not a number becomes 0 here, which main treats like a missing --jobs.
            o.jobs = std::atoi(v.c_str());
        } else if (a == "--no-contact-sheet") {
            o.contactSheet = false;
        } else {
            return false;
        }
    }
    return !o.manifest.empty() && !o.out.empty();
}

// One slot per manifest entry. Either ok is set or error holds the message; thumb is filled for
// pictures alone, and main later tests its image pointer.
struct Result {
    bool ok = false;
    std::string error;
    Thumbnail thumb;
};

// Runs on a worker thread and touches shared data for reading, apart from its own result slot. A
// sound returns early; a picture goes on to be drawn, written and perhaps shrunk.
void buildOne(const MediaEntry& e, const std::map<int, std::string>& emoji, PangoFontMap* fontMap,
              const std::string& outDir, bool wantThumb, Result& result) {
    const std::string path = outDir + "/" + e.name;
    if (e.kind == MediaKind::Mp3) {
        std::vector<float> samples;
        std::vector<unsigned char> mp3;
        if (!synthesizeSound(e, samples, result.error)) return;
        const int kbps = isMusic(e.name) ? 80 : 64;
        if (!encodeMp3(samples, e.height, kbps, mp3)) {
            result.error = "mp3 encoding failed for " + e.name;
            return;
        }
        if (!writeBytes(path, mp3)) {
            result.error = "cannot write " + path;
            return;
        }
        result.ok = true;
        return;
    }
    cairo_surface_t* picture = drawPicture(e, emoji, fontMap, result.error);
    if (!picture) return;
    bool written = e.kind == MediaKind::Png ? writePng(picture, path) : writeJpeg(picture, path, 88);
    if (!written) {
        result.error = "cannot write " + path;
    } else {
        result.ok = true;
        // The thumbnail is made from the full picture, so this has to happen before the surface is
        // released below.
        if (wantThumb) result.thumb = makeThumbnail(e.name, picture, kThumbBox);
    }
    cairo_surface_destroy(picture);
}

}  // namespace

// Returns 2 for bad arguments, 1 for any later failure and 0 on success. Checks that need no
// drawing come first, so a bad manifest or --only name stops the run before a file is written.
int main(int argc, char** argv) {
    Options opt;
    if (!parseArgs(argc, argv, opt)) {
        std::fprintf(stderr,
                     "usage: pellorin-assets --manifest FILE --out DIR [--items FILE] [--only NAME]... [--jobs N] "
                     "[--no-contact-sheet] [--stamp FILE]\n");
        return 2;
    }
    std::vector<MediaEntry> entries;
    std::string error;
    if (!loadManifest(opt.manifest, entries, error)) {
        std::fprintf(stderr, "pellorin-assets: %s\n", error.c_str());
        return 1;
    }
    // Every listed file needs a recipe; check them all before drawing anything.
    int missing = 0;
    for (const MediaEntry& e : entries) {
        bool known = e.kind == MediaKind::Mp3 ? hasSoundRecipe(e.name) : hasPictureRecipe(e.name);
        if (!known) {
            std::fprintf(stderr, "pellorin-assets: %s line %d: no recipe for %s\n", opt.manifest.c_str(), e.line,
                         e.name.c_str());
            ++missing;
        }
    }
    if (missing) return 1;
    if (!opt.only.empty()) {
        for (const std::string& name : opt.only)
            if (std::none_of(entries.begin(), entries.end(), [&](const MediaEntry& e) { return e.name == name; })) {
                std::fprintf(stderr, "pellorin-assets: --only %s is not in the manifest\n", name.c_str());
                return 1;
            }
        entries.erase(std::remove_if(entries.begin(), entries.end(),
                                     [&](const MediaEntry& e) { return !opt.only.count(e.name); }),
                      entries.end());
    }
    std::map<int, std::string> emoji;
    // A missing emoji table is a warning, not a failure: the quiz cards then show their item
    // number instead.
    if (!opt.items.empty() && !loadEmojiTable(opt.items, emoji, error))
        std::fprintf(stderr, "pellorin-assets: warning: %s; quiz pictures show their numbers\n", error.c_str());
    // The result is ignored because the folder may already exist. If it cannot be made, the writes
    // into it fail and are reported per file.
    mkdir(opt.out.c_str(), 0755);

    // Sets up Fontconfig on the main thread before the workers start using fonts.
    FcInit();
    // hardware_concurrency may return 0 when the count is unknown, hence the minimum of one
    // thread.
    const int jobs = opt.jobs > 0 ? opt.jobs : std::max(1u, std::thread::hardware_concurrency());
    // Sized before the threads start, so slots do not move and workers can write to different ones
    // without a lock.
    std::vector<Result> results(entries.size());
    // Longest jobs first (music), so the threads finish together.
    std::vector<size_t> order(entries.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        // A rough cost: a 60 second clip weighs 60000 / 10 = 6000, an 800 x 480 picture 384000 /
        // 1000 = 384.
        auto weight = [&](const MediaEntry& e) { return e.kind == MediaKind::Mp3 ? e.width / 10 : e.width * e.height / 1000; };
        return weight(entries[a]) > weight(entries[b]);
    });
    std::atomic<size_t> next{0};
    std::vector<std::thread> workers;
    for (int w = 0; w < jobs; ++w)
        workers.emplace_back([&] {
            // Pango font maps are not shared between threads.
            PangoFontMap* fontMap = pango_cairo_font_map_new();
            // fetch_add hands each position to one worker; a worker ends when its position lies
            // past the last job.
            for (size_t k; (k = next.fetch_add(1)) < order.size();) {
                size_t i = order[k];
                buildOne(entries[i], emoji, fontMap, opt.out, opt.contactSheet, results[i]);
            }
            g_object_unref(fontMap);
        });
    for (std::thread& t : workers) t.join();

    int failed = 0;
    std::vector<Thumbnail> thumbs;
    // Goes by manifest order, not by drawing order, so messages and the contact sheet do not
    // depend on thread timing.
    for (size_t i = 0; i < entries.size(); ++i) {
        if (!results[i].ok) {
            std::fprintf(stderr, "pellorin-assets: %s\n", results[i].error.c_str());
            ++failed;
        }
        if (results[i].thumb.image) thumbs.push_back(results[i].thumb);
    }
    if (opt.contactSheet && failed == 0) {
        PangoFontMap* fontMap = pango_cairo_font_map_new();
        if (!writeContactSheet(thumbs, kThumbBox, fontMap, opt.out + "/contact_sheet.png")) {
            std::fprintf(stderr, "pellorin-assets: cannot write the contact sheet\n");
            ++failed;
        }
        g_object_unref(fontMap);
    }
    // The copies in thumbs share their image pointers with results, so the surfaces are released
    // through this list alone.
    for (Thumbnail& t : thumbs) cairo_surface_destroy(t.image);
    if (failed) return 1;
    // Reached only when nothing failed, so a new stamp means a complete run. With --only the count
    // covers the selected files.
    if (!opt.stamp.empty()) {
        FILE* stamp = std::fopen(opt.stamp.c_str(), "w");
        if (!stamp) return 1;
        std::fprintf(stamp, "%zu files\n", entries.size());
        std::fclose(stamp);
    }
    return 0;
}
