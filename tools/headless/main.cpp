// pellorin-headless: runs the game without a window on a virtual clock, driven by a script, and
// writes the event trace (one JSON object a line) on standard output. See docs/headless.md.

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include "tools/headless/driver.h"

#ifndef PELLORIN_DEFAULT_PACKAGE
// Used only when the build does not define a package path; being relative, it depends on the
// working directory.
#define PELLORIN_DEFAULT_PACKAGE "package"
#endif

namespace {

const char* kUsage =
    "usage: pellorin-headless [--package DIR] [--data-dir DIR] [--window WxH] [--time SECONDS]\n"
    "                         [--script FILE|-] [--web-host URL]\n"
    "Runs the game without a window and writes its event trace to standard output.\n"
    "  --package DIR   the game's package folder (default: the one the build made)\n"
    "  --data-dir DIR  where the progress store lives (default: a temporary folder)\n"
    "  --window WxH    window size in points (default 800x480)\n"
    "  --time SECONDS  wall-clock seconds the game's random seeding sees at start\n"
    "  --script FILE   commands to run, '-' for standard input (default: none)\n"
    "  --web-host URL  http or https base address of the policy pages and the feedback form\n"
    "                  (sets PELLORIN_WEB_HOST; default: the game's own)\n";

// Accepts a width, an x and a height with nothing after them. "800x480" reads 800, 'x' and 480 and
// reaches the end of the text, while "800x480pt" stops early and is refused. Both sides must lie
// between 1 and 16384.
bool parseWindow(const std::string& s, int& w, int& h) {
    char x = 0;
    std::istringstream in(s);
    return (in >> w >> x >> h) && (x == 'x' || x == 'X') && in.eof() && w > 0 && h > 0 && w <= 16384 && h <= 16384;
}

}  // namespace

// Exit code 2 means bad usage or an unusable script, found before the driver exists. Otherwise the
// code comes from the run: 0, or 1 if something failed.
int main(int argc, char** argv) {
    headless::DriverOptions options;
    options.packageDir = PELLORIN_DEFAULT_PACKAGE;
    std::string scriptFile;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        // Returns the argument after the option and moves i onto it, so the loop does not read the
        // value as another option. If there is none, the process exits here, so callers need no
        // check for null.
        auto value = [&](const char* name) -> const char* {
            if (i + 1 >= argc) {
                std::cerr << "pellorin-headless: " << name << " needs a value\n" << kUsage;
                std::exit(2);
            }
            return argv[++i];
        };
        if (arg == "--help" || arg == "-h") {
            std::cout << kUsage;
            return 0;
        } else if (arg == "--package") {
            options.packageDir = value("--package");
        } else if (arg == "--data-dir") {
            options.dataDir = value("--data-dir");
        } else if (arg == "--window") {
            if (!parseWindow(value("--window"), options.width, options.height)) {
                std::cerr << "pellorin-headless: --window takes WxH, for example 800x480\n";
                return 2;
            }
        } else if (arg == "--time") {
            char* end = nullptr;
            const char* v = value("--time");
            options.wallTime = std::strtoll(v, &end, 10);
            // strtoll leaves end at the first character it did not use, so "12s" stops at 's' and
            // is rejected.
            if (!end || *end) {
                std::cerr << "pellorin-headless: --time takes whole seconds\n";
                return 2;
            }
        } else if (arg == "--script") {
            scriptFile = value("--script");
        } else if (arg == "--web-host") {
            // The game reads its web host from the environment (it checks the address itself).
            setenv("PELLORIN_WEB_HOST", value("--web-host"), 1);
        } else {
            std::cerr << "pellorin-headless: unknown option " << arg << "\n" << kUsage;
            return 2;
        }
    }

    // With no --script the source stays empty, which parses to no commands; the run then just
    // launches the game and settles its requests.
    std::string source;
    if (scriptFile == "-") {
        std::ostringstream ss;
        ss << std::cin.rdbuf();
        source = ss.str();
    } else if (!scriptFile.empty()) {
        std::ifstream in(scriptFile, std::ios::binary);
        if (!in) {
            std::cerr << "pellorin-headless: cannot read script " << scriptFile << "\n";
            return 2;
        }
        std::ostringstream ss;
        ss << in.rdbuf();
        source = ss.str();
    }
    std::vector<headless::Command> commands;
    std::string error;
    // The whole script is parsed before the driver is built, so a mistake on its last line is
    // reported before the game starts or any trace is written.
    if (!headless::parseScript(source, commands, error)) {
        std::cerr << "pellorin-headless: " << (scriptFile.empty() ? "script" : scriptFile) << ": " << error << "\n";
        return 2;
    }
    // The trace has standard output to itself during a run, which is why errors go to standard
    // error. The driver is destroyed after run() has produced the exit code, and that is when a
    // temporary data folder is removed.
    headless::Driver driver(options, stdout);
    return driver.run(commands);
}
