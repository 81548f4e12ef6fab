// The browser opener runs its command with the address as one argument (never through a
// shell), opens only web addresses, and leaves no zombie behind.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "engine/services/browser.h"

namespace desktoptest {
namespace {

namespace fs = std::filesystem;

class DesktopBrowser : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("pellorin-browser-" + std::to_string(getpid()));
        fs::create_directories(dir_);
        script_ = dir_ / "opener";
        // Writes its argument count and each argument on a line, then moves the file in place.
        std::ofstream(script_) << "#!/bin/sh\nout='" << (dir_ / "args").string() << "'\n"
                               << "{ echo \"$#\"; for a in \"$@\"; do printf '%s\\n' \"$a\"; done; } > \"$out.tmp\"\n"
                               << "mv \"$out.tmp\" \"$out\"\n";
        fs::permissions(script_, fs::perms::owner_all);
    }
    void TearDown() override { fs::remove_all(dir_); }

    // What the opener wrote, waiting for it to run (bounded: fails rather than hangs).
    std::string arguments() {
        const fs::path file = dir_ / "args";
        for (int i = 0; i < 500 && !fs::exists(file); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        std::ifstream in(file);
        std::stringstream ss;
        ss << in.rdbuf();
        fs::remove(file);
        return ss.str();
    }

    // Children of this process that have ended but were not reaped.
    static int zombies() {
        int n = 0;
        const std::string self = std::to_string(getpid());
        for (const auto& entry : fs::directory_iterator("/proc")) {
            std::ifstream stat(entry.path() / "stat");
            std::string line;
            if (!std::getline(stat, line)) continue;
            const size_t close = line.rfind(')');
            if (close == std::string::npos) continue;
            std::istringstream rest(line.substr(close + 2));
            std::string state, ppid;
            rest >> state >> ppid;
            n += state == "Z" && ppid == self;
        }
        return n;
    }

    fs::path dir_, script_;
};

TEST_F(DesktopBrowser, AddressReachesTheCommandAsOneArgument) {
    auto browser = eng::makeSpawnBrowser(script_.string());
    const std::string urls[] = {
        "https://example.org/html/yszc/yszc_pellorin.html",
        "http://example.org/a b?x=1&y=$(touch pwned);echo `id` | cat > z 'q\" *",
    };
    for (const std::string& url : urls) {
        ASSERT_TRUE(browser->open(url)) << url;
        EXPECT_EQ(arguments(), "1\n" + url + "\n");
    }
    EXPECT_FALSE(fs::exists(fs::current_path() / "pwned"));
    EXPECT_FALSE(fs::exists(dir_ / "pwned"));
    // The finished openers are reaped (by a waiting thread, so give it a moment).
    int left = zombies();
    for (int i = 0; i < 200 && left > 0; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        left = zombies();
    }
    EXPECT_EQ(left, 0);
}

TEST_F(DesktopBrowser, OnlyWebAddressesOpen) {
    auto browser = eng::makeSpawnBrowser(script_.string());
    const char* refused[] = {"", "file:///etc/passwd", "javascript:alert(1)", "ftp://example.org/", "http://",
                             "-https://example.org", "example.org", "https://example.org/\nsecond-line"};
    for (const char* url : refused) EXPECT_FALSE(browser->open(url)) << url;
    EXPECT_TRUE(browser->open("HTTPS://EXAMPLE.ORG/"));
    EXPECT_EQ(arguments(), "1\nHTTPS://EXAMPLE.ORG/\n");
}

TEST_F(DesktopBrowser, MissingCommandReportsFailure) {
    auto browser = eng::makeSpawnBrowser((dir_ / "no-such-opener").string());
    EXPECT_FALSE(browser->open("https://example.org/"));
}

}  // namespace
}  // namespace desktoptest
