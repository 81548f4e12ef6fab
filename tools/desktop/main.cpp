// pellorin: the game in a desktop window. See docs/desktop.md.

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>

#include "engine/backends/backend.h"
#include "engine/backends/sdl/desktop_host.h"
#include "engine/backends/sdl/desktop_runner.h"
#include "engine/backends/sdl/mixer_audio.h"
#include "engine/data/store.h"
#include "engine/resources/package.h"
#include "engine/resources/texture_cache.h"
#include "engine/runtime/app.h"
#include "engine/runtime/engine.h"
#include "engine/services/browser.h"
#include "engine/services/http.h"
#include "tools/desktop/demo_scene.h"

#ifndef PELLORIN_DEFAULT_PACKAGE
// Fallback for builds that do not pass the path; being relative, it is resolved against the
// working directory.
#define PELLORIN_DEFAULT_PACKAGE "package"
#endif
#ifndef PELLORIN_VERSION
#define PELLORIN_VERSION "0"
#endif

namespace {

const char* kUsage =
    "usage: pellorin [--window WxH] [--fullscreen] [--package DIR] [--data-dir DIR]\n"
    "                [--browser CMD] [--web-host URL] [--software] [--demo]\n"
    "                [--screenshot SECONDS:FILE.png]... [--quit-after SECONDS]\n"
    "Plays the game in a window.\n"
    "  --window WxH        window size (default 1200x720)\n"
    "  --fullscreen        fill the screen\n"
    "  --package DIR       the game's package folder (default: the one the build made)\n"
    "  --data-dir DIR      where the progress store lives (default: ~/.local/share/pellorin)\n"
    "  --browser CMD       program that opens web pages (default: xdg-open)\n"
    "  --web-host URL      http or https base address of the policy pages and the feedback form\n"
    "                      (sets PELLORIN_WEB_HOST; default: the game's own)\n"
    "  --software          draw with SDL's software renderer instead of OpenGL\n"
    "  --demo              show the engine demo instead of the game\n"
    "  --screenshot T:FILE save what the window shows at game time T seconds as PNG (repeatable)\n"
    "  --quit-after T      end at game time T seconds\n"
    "  --help, --version\n";

// Reads number, letter, number and then requires the end of the text, so "1200x720" passes and
// "1200x720px" does not. Both sides must lie between 1 and 16384. w and h may already be changed
// when it returns false, which is harmless to a caller that then exits.
bool parseWindow(const std::string& s, int& w, int& h) {
    char x = 0;
    std::istringstream in(s);
    return (in >> w >> x >> h) && (x == 'x' || x == 'X') && in.eof() && w > 0 && h > 0 && w <= 16384 && h <= 16384;
}

// Exit status 2 marks a bad command line, as distinct from 1 for a failed start.
int usageError(const std::string& message) {
    std::cerr << "pellorin: " << message << "\n" << kUsage;
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    eng::sdl::DesktopOptions options;
    std::string packageDir = PELLORIN_DEFAULT_PACKAGE, dataDir, browser = "xdg-open";
    bool demoMode = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool hasValue = i + 1 < argc;
        // Takes the next argument and moves the loop index past it, so it must be called once per
        // option and only if hasValue is true. The argument is taken as it stands: "--package
        // --demo" uses "--demo" as the folder.
        auto value = [&]() -> std::string { return argv[++i]; };
        // Options act in the order given, so a bad one before --help ends the program first.
        if (arg == "--help" || arg == "-h") {
            std::cout << kUsage;
            return 0;
        } else if (arg == "--version") {
            std::cout << "pellorin " << PELLORIN_VERSION << "\n";
            return 0;
        } else if (arg == "--fullscreen") {
            options.fullscreen = true;
        } else if (arg == "--software") {
            options.software = true;
        } else if (arg == "--demo") {
            // Only noted here; the app is created after the loop, once the whole command line has
            // been accepted.
            demoMode = true;
        } else if (!hasValue && (arg == "--window" || arg == "--package" || arg == "--data-dir" || arg == "--browser" || arg == "--web-host" ||
                                 arg == "--screenshot" || arg == "--quit-after")) {
            return usageError(arg + " needs a value");
        } else if (arg == "--window") {
            if (!parseWindow(value(), options.width, options.height))
                return usageError("--window takes WxH, for example 1200x720");
        } else if (arg == "--package") {
            packageDir = value();
        } else if (arg == "--data-dir") {
            dataDir = value();
        } else if (arg == "--browser") {
            browser = value();
            if (browser.empty()) return usageError("--browser needs a program");
        } else if (arg == "--web-host") {
            // The game reads its web host from the environment (it checks the address itself).
            setenv("PELLORIN_WEB_HOST", value().c_str(), 1);
        } else if (arg == "--screenshot") {
            eng::sdl::Screenshot shot;
            if (!eng::sdl::parseScreenshot(value(), shot)) return usageError("--screenshot takes SECONDS:FILE.png");
            // Appends, so the option can be repeated to save several pictures in one run.
            options.screenshots.push_back(shot);
        } else if (arg == "--quit-after") {
            const std::string v = value();
            char* end = nullptr;
            options.quitAfter = std::strtod(v.c_str(), &end);
            // strtod leaves end at the first character it could not use, so "12.5s" stops at the
            // "s" and is refused.
            if (!end || *end || options.quitAfter < 0) return usageError("--quit-after takes seconds");
        } else {
            return usageError("unknown option " + arg);
        }
    }

    // makeDemoApp returns a unique_ptr and createGameApp a raw pointer, so release() brings both
    // branches to one type and app takes ownership of whichever was made. A null pointer means
    // there is no game to run.
    std::unique_ptr<eng::App> app(demoMode ? demo::makeDemoApp().release() : eng::createGameApp());
    if (!app) {
        std::cerr << "pellorin: this build has no game; try --demo\n";
        return 1;
    }

    eng::Engine& e = eng::engine();
    e.package().setRoot(packageDir);
    auto runner = std::make_unique<eng::sdl::DesktopRunner>(options);
    std::string error;
    // The app has to exist by now, because it supplies the GL context attributes for the window.
    // The services below are set up once the window is open, so a failure here leaves no data
    // folder behind.
    if (!runner->open(app->glContextAttributes(), error)) {
        std::cerr << "pellorin: cannot open a window (" << error
                  << "); without a display run it under `xvfb-run -a build/pellorin` or use build/pellorin-headless\n";
        return 1;
    }

    // An empty value from the command line is treated like an absent option.
    if (dataDir.empty()) dataDir = eng::defaultDataDir();
    std::error_code ec;
    // The error_code overload reports failure without throwing, and a folder that already exists
    // is not an error. It has to come before the store, whose file lives in this folder.
    std::filesystem::create_directories(dataDir, ec);
    // The services are installed before launch, so the app finds them in place when it starts. The
    // engine takes ownership of the store, the audio and the host.
    e.setStore(std::make_unique<eng::SqliteStore>(dataDir + "/" + eng::kStoreFileName));
    e.setAudio(std::make_unique<eng::sdl::MixerAudio>());
    e.setHttp(eng::makeCurlHttpClient());
    e.setBrowser(eng::makeSpawnBrowser(browser));
    e.setHost(std::make_unique<eng::sdl::DesktopHost>());

    // Stays 1 if launch fails; otherwise the runner's result replaces it. Both paths go through
    // the same shutdown below.
    int code = 1;
    if (!app->launch()) {
        std::cerr << "pellorin: the game did not start\n";
    } else {
        // The runner gets a plain pointer while app remains the owner, so run must have returned
        // before app is reset.
        runner->setApp(app.get());
        code = runner->run();
    }
    // Comes first in the shutdown, so that texture work still under way can finish before the
    // engine is torn down.
    e.textures().waitIdle();
    eng::Engine::reset();  // scenes and services go while the window and renderer still exist
    app.reset();
    // Last, because the runner holds the window that the engine's scenes and the app may still
    // need while they are destroyed.
    runner.reset();
    return code;
}
