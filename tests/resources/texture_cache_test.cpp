// The texture cache: loading at once, background loading delivered on the frame-loop thread in
// completion order, once per request, and one decode per name.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <png.h>
#include <sys/stat.h>
#include <unistd.h>

#include <thread>

#include "engine/resources/package.h"
#include "engine/resources/texture.h"
#include "engine/resources/texture_cache.h"
#include "engine/runtime/engine.h"
#include "fixtures.h"

namespace {

using fixtures::TempDir;

class ResourcesTextureCache : public ::testing::Test {
protected:
    // Each test starts from a new engine whose package root is this test's own temporary folder,
    // so a picture can be loaded only after the test has written it there.
    void SetUp() override {
        eng::Engine::reset();
        eng::engine().package().setRoot(dir.path());
    }
    void TearDown() override {
        // Background decodes must end before the engine is reset and before the folder goes. The
        // folder is a member of the fixture, so it is destroyed only after TearDown() has
        // returned.
        eng::engine().textures().waitIdle();
        eng::Engine::reset();
    }
    void writePicture(const std::string& name, int width, int height) {
        // Eight-bit grey needs one byte a pixel, so a 3 x 5 picture takes 15 bytes. The cast to
        // size_t makes the product a size_t instead of an int.
        fixtures::PngSpec picture{width, height, PNG_COLOR_TYPE_GRAY, 8, std::vector<uint8_t>(size_t(width) * height, 9), {}, {}};
        ASSERT_TRUE(fixtures::writePng(dir.file(name), picture));
    }
    // Runs frames until the background loader has nothing left to deliver.
    void drain() {
        // The order matters: waitIdle() lets the decodes end, and the tick then runs their
        // callbacks. Ticking first could miss a decode that ends just afterwards.
        eng::engine().textures().waitIdle();
        eng::engine().tick(0);
    }

    TempDir dir;
};

TEST_F(ResourcesTextureCache, LoadDecodesOnceAndCachesByName) {
    writePicture("a.png", 3, 5);
    eng::TextureCache& cache = eng::engine().textures();
    EXPECT_EQ(cache.find("a.png"), nullptr) << "find() never loads";
    std::shared_ptr<eng::Texture> first = cache.load("a.png");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->width(), 3);
    EXPECT_EQ(first->height(), 5);
    EXPECT_EQ(first->name(), "a.png");
    EXPECT_EQ(cache.load("a.png"), first);
    EXPECT_EQ(cache.find("a.png"), first);

    // A missing file, a path that climbs out of the root, a path into a folder that was never made
    // and an empty name must all give null. The size check after the loop still counts only a.png.
    for (const char* bad : {"absent.png", "../a.png", "sub/a.png", ""}) {
        SCOPED_TRACE(bad);
        EXPECT_EQ(cache.load(bad), nullptr);
    }
    EXPECT_EQ(cache.size(), 1u) << "failures are not cached";
    cache.clear();
    EXPECT_EQ(cache.find("a.png"), nullptr);
}

TEST_F(ResourcesTextureCache, BackgroundLoadsCallBackOnceEachOnTheFrameLoopThread) {
    const int pictures = 12;
    // Widths run from 64 to 75, one for each picture, so the width check below can tell whether a
    // callback got the texture of its own request.
    for (int i = 0; i < pictures; ++i) writePicture("p" + std::to_string(i) + ".png", 64 + i, 32);
    eng::TextureCache& cache = eng::engine().textures();

    // Every picture, a missing file, an undecodable one, and repeated names.
    std::vector<std::string> requests;
    for (int i = 0; i < pictures; ++i) requests.push_back("p" + std::to_string(i) + ".png");
    dir.write("broken.png", "\x89PNG\r\n\x1a\n garbage");
    // These land after the 12 pictures: index 12 is missing, 13 is broken, 14 and 15 repeat p3.png
    // and 16 repeats the missing name. The checks at the end rely on this order.
    requests.insert(requests.end(), {"missing.png", "broken.png", "p3.png", "p3.png", "missing.png"});

    const std::thread::id frameThread = std::this_thread::get_id();
    std::vector<int> calls(requests.size(), 0);
    std::vector<eng::Texture*> delivered(requests.size(), nullptr);
    // The index is captured by value because it changes with the loop. The vectors are captured by
    // reference, so the callbacks have to run before the test returns.
    for (size_t i = 0; i < requests.size(); ++i)
        cache.loadAsync(requests[i], [&, i](eng::Texture* texture) {
            EXPECT_EQ(std::this_thread::get_id(), frameThread);
            ++calls[i];
            delivered[i] = texture;
        });
    EXPECT_EQ(std::count(calls.begin(), calls.end(), 0), long(requests.size())) << "nothing before a frame";
    drain();
    // A second round gives a repeated delivery the chance to show up, as a count of 2 instead of
    // 1.
    drain();

    for (size_t i = 0; i < requests.size(); ++i) {
        SCOPED_TRACE(requests[i]);
        EXPECT_EQ(calls[i], 1);
    }
    for (int i = 0; i < pictures; ++i) {
        ASSERT_NE(delivered[i], nullptr);
        EXPECT_EQ(delivered[i]->width(), 64 + i);
        EXPECT_EQ(cache.find(requests[i]).get(), delivered[i]);
    }
    EXPECT_EQ(delivered[pictures], nullptr);
    EXPECT_EQ(delivered[pictures + 1], nullptr);
    EXPECT_EQ(delivered[pictures + 2], delivered[3]) << "one decode per name";
    EXPECT_EQ(delivered[pictures + 3], delivered[3]);
    EXPECT_EQ(delivered[pictures + 4], nullptr);
    EXPECT_EQ(cache.size(), size_t(pictures));
}

TEST_F(ResourcesTextureCache, CompletionsArriveInCompletionOrderNotRequestOrder) {
    // "slow.png" is a pipe: its decode cannot finish until the test writes the picture into it,
    // so the request made after it completes first.
    writePicture("ready.png", 2, 2);
    writePicture("source.png", 4, 4);
    // Opening a named pipe for reading blocks until someone opens it for writing, which holds the
    // worker at this picture for as long as the test wants.
    ASSERT_EQ(::mkfifo(dir.file("slow.png").c_str(), 0600), 0);
    eng::TextureCache& cache = eng::engine().textures();
    // With ready.png already in the cache, its request below can complete without a decode.
    ASSERT_NE(cache.load("ready.png"), nullptr);

    std::vector<std::string> order;
    cache.loadAsync("slow.png", [&](eng::Texture* t) { order.push_back(t ? "slow" : "slow:null"); });
    cache.loadAsync("ready.png", [&](eng::Texture* t) { order.push_back(t ? "ready" : "ready:null"); });
    // There is no waitIdle() before this tick: it would wait for slow.png, which cannot finish
    // until the test writes to the pipe further down.
    eng::engine().tick(0);
    EXPECT_EQ(order, std::vector<std::string>{"ready"});

    std::string bytes = fixtures::readFile(dir.file("source.png"));
    int pipe = ::open(dir.file("slow.png").c_str(), O_WRONLY);  // blocks until the worker opens it
    ASSERT_GE(pipe, 0);
    // The worker reads these bytes as if they were the file slow.png, hence the width of 4 at the
    // end. Closing the pipe afterwards gives the reader its end of file.
    ASSERT_EQ(::write(pipe, bytes.data(), bytes.size()), ssize_t(bytes.size()));
    ::close(pipe);
    drain();
    EXPECT_EQ(order, (std::vector<std::string>{"ready", "slow"}));
    EXPECT_EQ(cache.find("slow.png")->width(), 4);
}

TEST_F(ResourcesTextureCache, LoadAtOnceTakesOverAQueuedRequestInsteadOfWaitingBehindOthers) {
    // One worker, blocked on a pipe; "b.png" waits in the queue behind it.
    writePicture("b.png", 6, 2);
    writePicture("source.png", 4, 4);
    ASSERT_EQ(::mkfifo(dir.file("slow.png").c_str(), 0600), 0);
    // This cache is separate from the engine's own, yet its callbacks are still delivered by the
    // engine's tick. A single worker is essential, since a second one could decode b.png while the
    // first is blocked.
    eng::TextureCache cache(1);
    std::vector<std::string> order;
    cache.loadAsync("slow.png", [&](eng::Texture*) { order.push_back("slow"); });
    std::vector<eng::Texture*> delivered;
    cache.loadAsync("b.png", [&](eng::Texture* t) { delivered.push_back(t); order.push_back("b"); });

    std::shared_ptr<eng::Texture> b = cache.load("b.png");  // must not wait for the pipe
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->width(), 6);
    eng::engine().tick(0);
    // Exactly one entry, equal to the pointer load() returned, shows that the direct load and the
    // queued request share one texture.
    EXPECT_EQ(delivered, std::vector<eng::Texture*>{b.get()}) << "the queued request still gets its callback, once";

    std::string bytes = fixtures::readFile(dir.file("source.png"));
    int pipe = ::open(dir.file("slow.png").c_str(), O_WRONLY);
    ASSERT_GE(pipe, 0);
    ASSERT_EQ(::write(pipe, bytes.data(), bytes.size()), ssize_t(bytes.size()));
    ::close(pipe);
    cache.waitIdle();
    eng::engine().tick(0);
    // Once the pipe is released the worker can move on in its queue, so this also checks that
    // b.png is not delivered a second time.
    EXPECT_EQ(order, (std::vector<std::string>{"b", "slow"}));
}

TEST_F(ResourcesTextureCache, DestroyingTheCacheWithLoadsPendingIsSafe) {
    for (int i = 0; i < 8; ++i) writePicture("q" + std::to_string(i) + ".png", 256, 256);
    // The counter is declared outside the block because callbacks already posted may still write
    // to it in the tick after the cache is gone.
    int calls = 0;
    {
        // Three workers face eight pictures, so destruction is likely to find some decodes running
        // and others still queued.
        eng::TextureCache cache(3);
        for (int i = 0; i < 8; ++i) cache.loadAsync("q" + std::to_string(i) + ".png", [&](eng::Texture*) { ++calls; });
    }
    eng::engine().tick(0);  // whatever was posted before the end still runs harmlessly
    // How many callbacks were posted before the destructor ran depends on thread timing, so only
    // the upper limit can be checked.
    EXPECT_LE(calls, 8);
}

}  // namespace
