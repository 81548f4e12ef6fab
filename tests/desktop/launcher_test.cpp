// The pellorin launcher as a program: its demo in a window on Xvfb, screenshots at game times,
// a clear message without a display, and its command line.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/resources/texture_cache.h"
#include "tests/desktop/window_fixture.h"
#include "tests/desktop/xvfb_display.h"

#ifndef PELLORIN_LAUNCHER
#error "PELLORIN_LAUNCHER must name the pellorin executable"
#endif

namespace desktoptest {
namespace {

namespace fs = std::filesystem;

class DesktopLauncher : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("pellorin-launcher-" + std::to_string(getpid()));
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    // Runs the launcher with `args` (and `env` prefixed to the command); returns its exit code
    // and keeps its standard output and error.
    // The launcher's leak check is off: Mesa's GL driver, unloaded at exit, leaves allocations
    // the checker cannot name; the backend's own code is leak-checked in-process by the tests.
    int run(const std::string& args, const std::string& env = "") {
        const std::string command = "ASAN_OPTIONS=detect_leaks=0 " + env + " '" PELLORIN_LAUNCHER "' " + args + " >'" + (dir_ / "out").string() +
                                    "' 2>'" + (dir_ / "err").string() + "'";
        const int status = std::system(command.c_str());
        out_ = slurp(dir_ / "out");
        err_ = slurp(dir_ / "err");
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    static std::string slurp(const fs::path& p) {
        std::ifstream in(p);
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }
    fs::path dir_;
    std::string out_, err_;
};

TEST_F(DesktopLauncher, ScreenshotsShowTheDemoAtTheirGameTimes) {
    ASSERT_FALSE(ensureDisplay().empty());
    const fs::path first = dir_ / "first.png", second = dir_ / "second.png";
    // The demo moves to its next scene (squares swapped) at 3 s, through a 1 s fade.
    ASSERT_EQ(run("--demo --window 300x180 --data-dir '" + dir_.string() + "' --screenshot 0.5:'" + first.string() +
                  "' --screenshot 4.5:'" + second.string() + "' --quit-after 4.6"),
              0)
        << err_;
    struct Expect {
        fs::path file;
        const char* left;
        const char* right;
    };
    for (const Expect& e : {Expect{first, "red", "green"}, Expect{second, "green", "red"}}) {
        int w = 0, h = 0;
        std::vector<unsigned char> rgba;
        ASSERT_TRUE(eng::decodeImageFile(e.file.string(), w, h, rgba)) << e.file;
        ASSERT_EQ(w, 300);
        ASSERT_EQ(h, 180);
        auto px = [&](int x, int y) {
            const size_t i = (size_t(y) * size_t(w) + size_t(x)) * 4;
            return Rgb{rgba[i], rgba[i + 1], rgba[i + 2]};
        };
        EXPECT_EQ(colourName(px(75, 90)), e.left) << e.file;
        EXPECT_EQ(colourName(px(225, 90)), e.right) << e.file;
        EXPECT_EQ(colourName(px(150, 170)), "blue") << e.file;  // the backdrop
    }
}

TEST_F(DesktopLauncher, FullscreenFillsTheScreen) {
    ASSERT_FALSE(ensureDisplay().empty());  // a 1280 × 800 screen
    const fs::path shot = dir_ / "full.png";
    ASSERT_EQ(run("--demo --fullscreen --data-dir '" + dir_.string() + "' --screenshot 0.1:'" + shot.string() +
                  "' --quit-after 0.1"),
              0)
        << err_;
    int w = 0, h = 0;
    std::vector<unsigned char> rgba;
    ASSERT_TRUE(eng::decodeImageFile(shot.string(), w, h, rgba));
    EXPECT_EQ(w, 1280);
    EXPECT_EQ(h, 800);
    // The backdrop reaches every corner.
    for (auto [x, y] : {std::pair{2, 2}, std::pair{w - 3, 2}, std::pair{2, h - 3}, std::pair{w - 3, h - 3}}) {
        const size_t i = (size_t(y) * size_t(w) + size_t(x)) * 4;
        EXPECT_EQ(colourName(Rgb{rgba[i], rgba[i + 1], rgba[i + 2]}), "blue") << x << "," << y;
    }
}

TEST_F(DesktopLauncher, WithoutADisplayItSaysHowToRunAndFails) {
    EXPECT_NE(run("--demo --data-dir '" + dir_.string() + "'", "env -u DISPLAY -u WAYLAND_DISPLAY"), 0);
    EXPECT_NE(err_.find("xvfb-run -a build/pellorin"), std::string::npos) << err_;
    EXPECT_NE(err_.find("pellorin-headless"), std::string::npos) << err_;
    EXPECT_EQ(std::count(err_.begin(), err_.end(), '\n'), 1) << err_;
}

TEST_F(DesktopLauncher, CommandLine) {
    EXPECT_EQ(run("--help"), 0);
    EXPECT_NE(out_.find("--screenshot"), std::string::npos);
    EXPECT_EQ(run("--version"), 0);
    EXPECT_EQ(out_.rfind("pellorin ", 0), 0u);
    for (const char* bad : {"--window 0x480", "--window 800", "--window", "--screenshot nope.png",
                            "--screenshot -1:a.png", "--quit-after soon", "--no-such-flag"})
        EXPECT_EQ(run(bad), 2) << bad;
}

}  // namespace
}  // namespace desktoptest
