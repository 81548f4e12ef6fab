/*
 * Runs a parsed script against the engine on virtual time. The constructor points the engine at
 * recording services that share one trace, and run() then feeds it commands: waits become
 * fixed-length ticks, taps become touches, and dumps become trace events. The game launches just
 * before the first command that needs it, so leading store commands take effect beforehand. At the
 * end run() lets outstanding requests complete, and the destructor takes the engine down before
 * the app.
 */
#include "tools/headless/driver.h"

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <iostream>
#include <thread>

#include "engine/backends/backend.h"
#include "engine/resources/package.h"
#include "engine/resources/texture_cache.h"
#include "engine/runtime/app.h"
#include "engine/runtime/engine.h"
#include "engine/scene/label.h"
#include "engine/scene/layer.h"
#include "engine/scene/sprite.h"
#include "engine/ui/widget.h"

namespace headless {

using namespace eng;
using eng::headless::RecordingStore;

namespace {

// Counts the requests whose completion has not been delivered yet, so that the run can let them
// finish before the client is torn down (which would cancel them).
class SettlingHttp : public HttpClient {
public:
    SettlingHttp(std::unique_ptr<HttpClient> inner, std::shared_ptr<std::atomic<int>> pending)
        : inner_(std::move(inner)), pending_(std::move(pending)) {}
    // The count goes up before the request is handed on, so a completion that arrives at once
    // cannot push it below zero. The callback holds its own share of the counter, so it does not
    // depend on this object still existing. It counts down before calling done; a follow-up
    // request sent from done raises the count again before the callback returns.
    void send(HttpRequest request, std::function<void(const HttpResponse&)> done) override {
        ++*pending_;
        inner_->send(std::move(request), [pending = pending_, done = std::move(done)](const HttpResponse& r) {
            --*pending;
            if (done) done(r);
        });
    }

private:
    std::unique_ptr<HttpClient> inner_;
    std::shared_ptr<std::atomic<int>> pending_;
};

}  // namespace

// observer_ is built from trace_, so trace_ must stay declared first in the class: members are
// initialized in declaration order.
Driver::Driver(DriverOptions options, std::FILE* traceOut)
    : options_(std::move(options)), trace_(traceOut), observer_(trace_) {
    Engine& e = engine();
    e.setWindowSize(Size(float(options_.width), float(options_.height)));
    e.package().setRoot(options_.packageDir);
    e.setObserver(&observer_);
    long long base = options_.wallTime;
    // The small addition keeps rounding in the summed frame times from losing a second: a time of
    // 0.9999999999 still counts as 1, giving base + 1. The lambda copies base, so it holds no
    // pointer to the driver.
    e.setWallClock([base] { return base + (long long)std::floor(engine().time() + 1e-9); });

    std::string dataDir = options_.dataDir;
    if (dataDir.empty()) {
        std::error_code ec;
        std::string pattern = (std::filesystem::temp_directory_path(ec) / "pellorin-headless-XXXXXX").string();
        // mkdtemp fills in the X characters inside pattern itself, so it needs the mutable buffer.
        // tempDir_ is set only for a folder made here; a folder named by the caller leaves it
        // empty and so survives the destructor.
        if (char* made = mkdtemp(pattern.data())) tempDir_ = dataDir = made;
    } else {
        std::error_code ec;
        std::filesystem::create_directories(dataDir, ec);
    }
    std::string storeFile = dataDir.empty() ? std::string() : dataDir + "/" + kStoreFileName;
    auto store = std::make_unique<RecordingStore>(trace_, std::make_unique<SqliteStore>(storeFile));
    // Keep the raw pointer before the move, which leaves the local unique_ptr null. The engine
    // owns the store from here on, and run() writes through store_.
    store_ = store.get();
    e.setStore(std::move(store));
    e.setAudio(std::make_unique<eng::headless::RecordingAudio>(trace_));
    e.setHttp(std::make_unique<eng::headless::RecordingHttp>(
        trace_, std::make_unique<SettlingHttp>(makeCurlHttpClient(), pendingHttp_)));
    e.setBrowser(std::make_unique<eng::headless::RecordingBrowser>(trace_));
    e.setHost(std::make_unique<eng::headless::RecordingHost>(trace_));
}

Driver::~Driver() {
    // Let background decodes finish before the engine is reset. The temporary folder goes last,
    // since the store handed to the engine keeps its file in there.
    engine().textures().waitIdle();
    Engine::reset();  // scenes go before the app and the services they use
    app_.reset();
    if (!tempDir_.empty()) {
        std::error_code ec;
        std::filesystem::remove_all(tempDir_, ec);
    }
}

void Driver::launchOnce() {
    if (launched_) return;
    // Set before the attempt, so a failed start is counted once and not retried by the next
    // command. A null app from the factory counts as a failed start too.
    launched_ = true;
    app_.reset(createGameApp());
    if (!app_ || !app_->launch()) {
        std::cerr << "pellorin-headless: the game did not start\n";
        ++failures_;
    }
}

void Driver::step(double seconds) {
    Engine& e = engine();
    double interval = e.frameInterval() > 0 ? e.frameInterval() : 0.025;
    // Rounds to whole frames: at 0.025 a frame, 1 second is 40 ticks and 0.03 seconds is 1. The
    // fallback above avoids dividing by a zero interval. A frame that finds the loop stopped is
    // used up without a tick.
    long long frames = std::llround(seconds / interval);
    for (long long i = 0; i < frames && !e.quitRequested(); ++i) {
        // Finish background decodes first, so completions land in the same frame every run.
        e.textures().waitIdle();
        if (e.loopRunning()) e.tick(interval);
    }
}

// Each axis is resolved by itself, so the two forms can be mixed: in an 800x480 window, "50%" and
// "20" give (400, 20).
Vec2 Driver::resolve(const Coord& x, const Coord& y) const {
    Size w = engine().windowSize();
    return {x.percent ? w.width * x.value / 100.0f : x.value, y.percent ? w.height * y.value / 100.0f : y.value};
}

void Driver::tapAt(Vec2 p) {
    int id = nextTouchId_++;
    engine().input().touchBegan(id, p);
    engine().input().touchEnded(id, p);
}

namespace {

// Visible nodes in draw order.
void collectVisible(const Node& n, std::vector<const Node*>& out) {
    if (!n.visible()) return;
    out.push_back(&n);
    for (const auto& c : n.children()) collectVisible(*c, out);
}

// Other kinds of node give an empty name, which no tap-picture command matches because the parser
// requires a name.
std::string pictureOf(const Node* n) {
    if (auto* s = dynamic_cast<const Sprite*>(n)) return s->pictureName();
    if (auto* b = dynamic_cast<const Button*>(n)) return b->pictureName();
    return {};
}

}  // namespace

// Sends an ordinary touch to the middle of the node's box instead of calling the node, so the
// input system decides what receives it. Null means the search found nothing, and the caller
// reports that.
bool Driver::tapNode(const Node* node) {
    if (!node) return false;
    Rect box = node->worldBoundingBox();
    tapAt({box.midX(), box.midY()});
    return true;
}

// Reports the script line and counts the failure without stopping the run; later commands still
// execute, and run() returns 1 at the end.
void Driver::fail(const Command& c, const std::string& why) {
    std::cerr << "pellorin-headless: line " << c.line << ": " << why << "\n";
    ++failures_;
}

void Driver::dump() {
    Scene* scene = engine().runningScene();
    std::string name;
    // The main layer's class name is preferred over the scene's own. With no running scene the
    // event carries an empty name and an empty array.
    if (scene) name = scene->mainLayer() ? scene->mainLayer()->className() : scene->className();
    trace_.write(trace_.event("dump").str("scene", name).raw("nodes", scene ? dumpNodes(*scene) : "[]"));
}

int Driver::run(const std::vector<Command>& commands) {
    for (const Command& c : commands) {
        if (engine().quitRequested()) break;
        // Handled ahead of launchOnce(), so a store command does not start the game. One that
        // comes after the launch writes to the same store in mid-run.
        if (c.op == Op::Store) {  // leading stores apply before the game starts
            store_->setQuietly(c.text, c.number);
            continue;
        }
        launchOnce();
        switch (c.op) {
            case Op::Wait: step(c.seconds); break;
            case Op::Tap: tapAt(resolve(c.x, c.y)); break;
            // Down, move and up share the current id, and only up advances it: the first drag uses
            // id 1 throughout, and the next touch gets 2.
            case Op::Down: engine().input().touchBegan(nextTouchId_, resolve(c.x, c.y)); break;
            case Op::Move: engine().input().touchMoved(nextTouchId_, resolve(c.x, c.y)); break;
            case Op::Up: engine().input().touchEnded(nextTouchId_, resolve(c.x, c.y)); ++nextTouchId_; break;
            case Op::TapPicture:
            case Op::TapText: {
                std::vector<const Node*> visible;
                if (Scene* s = engine().runningScene()) collectVisible(*s, visible);
                int seen = 0;
                const Node* hit = nullptr;
                for (auto it = visible.rbegin(); it != visible.rend() && !hit; ++it) {  // topmost first
                    bool match = false;
                    if (c.op == Op::TapPicture) {
                        match = pictureOf(*it) == c.text;
                    } else if (auto* l = dynamic_cast<const Label*>(*it)) {
                        match = l->text() == c.text;
                    }
                    // Matches are counted from the top, so "tap-picture NAME 2" takes the second
                    // topmost one. For tap-text the number keeps its default of 1, which picks the
                    // topmost label with exactly that text.
                    if (match && ++seen == c.number) hit = *it;
                }
                if (!tapNode(hit)) fail(c, "nothing visible shows '" + c.text + "'");
                break;
            }
            case Op::KeyBack:
                engine().input().keyPressed(KeyCode::Back);
                engine().input().keyReleased(KeyCode::Back);
                break;
            case Op::Type:
                if (!engine().input().textFieldFocused()) fail(c, "no text field has focus");
                else engine().input().textInput(c.text);
                break;
            case Op::Dump: dump(); break;
            case Op::Store: break;
        }
    }
    // An empty script, or one with only store lines, still starts the game, so a failed start
    // shows in the exit code.
    if (!launched_) launchOnce();
    settleRequests();
    return failures_ ? 1 : 0;
}

void Driver::settleRequests() {
    // Bounded by the client's own time-out; game time does not advance while waiting.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (*pendingHttp_ > 0 && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        // A zero-length tick gives the engine a chance to deliver completions.
        engine().tick(0);
    }
}

}  // namespace headless
