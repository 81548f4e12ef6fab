#include "engine/services/browser.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cctype>
#include <cerrno>
#include <thread>

extern char** environ;

namespace eng {

namespace {

bool startsWithNoCase(const std::string& s, const char* prefix) {
    size_t i = 0;
    for (; prefix[i]; ++i)
        if (i >= s.size() || std::tolower(static_cast<unsigned char>(s[i])) != prefix[i]) return false;
    return true;
}

// Only web addresses open: no file:, javascript: or custom schemes, nothing that an opener
// could read as an option, no control characters.
bool isWebAddress(const std::string& url) {
    const bool web = (startsWithNoCase(url, "http://") && url.size() > 7) ||
                     (startsWithNoCase(url, "https://") && url.size() > 8);
    if (!web) return false;
    for (unsigned char c : url)
        if (c < 0x20 || c == 0x7f) return false;
    return true;
}

class SpawnBrowser : public Browser {
public:
    explicit SpawnBrowser(std::string command) : command_(std::move(command)) {}

    bool open(const std::string& url) override {
        if (command_.empty() || !isWebAddress(url)) return false;
        std::string command = command_, address = url;
        char* argv[] = {command.data(), address.data(), nullptr};
        pid_t pid = 0;
        if (posix_spawnp(&pid, command.c_str(), nullptr, nullptr, argv, environ) != 0) return false;
        // Reap the opener whenever it ends so that no zombie stays behind.
        std::thread([pid] {
            int status = 0;
            while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
            }
        }).detach();
        return true;
    }

private:
    std::string command_;
};

}  // namespace

std::unique_ptr<Browser> makeSpawnBrowser(std::string command) {
    return std::make_unique<SpawnBrowser>(std::move(command));
}

}  // namespace eng
