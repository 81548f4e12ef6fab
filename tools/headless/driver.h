#pragma once
// Runs the game under the headless backend: a virtual clock stepped at the engine's frame
// interval, input from a script, the event trace on an output stream.

#include <atomic>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "engine/backends/headless/headless_services.h"
#include "tools/headless/script.h"

namespace eng { class App; class Node; }

namespace headless {

struct DriverOptions {
    std::string packageDir;
    std::string dataDir;       // empty: a temporary folder, removed at exit
    int width = 800, height = 480;
    long long wallTime = 1000000;  // --time: what the game's seeding sees at game time 0
};

class Driver {
public:
    Driver(DriverOptions options, std::FILE* traceOut);
    ~Driver();
    // Runs the commands; returns the process exit code (0, or 1 when a command could not act).
    int run(const std::vector<Command>& commands);

private:
    void launchOnce();
    void step(double seconds);
    void tapAt(eng::Vec2 p);
    bool tapNode(const eng::Node* node);
    eng::Vec2 resolve(const Coord& x, const Coord& y) const;
    void dump();
    void fail(const Command& c, const std::string& why);
    // At the end of a run: lets requests already sent finish, delivering their completions.
    void settleRequests();

    DriverOptions options_;
    eng::headless::Trace trace_;
    eng::headless::TraceObserver observer_;
    eng::headless::RecordingStore* store_ = nullptr;
    std::unique_ptr<eng::App> app_;
    std::string tempDir_;
    bool launched_ = false;
    int nextTouchId_ = 1;
    int failures_ = 0;
    std::shared_ptr<std::atomic<int>> pendingHttp_ = std::make_shared<std::atomic<int>>(0);
};

// A JSON array with every node below `scene`, in draw order.
std::string dumpNodes(const eng::Node& scene);

}  // namespace headless
