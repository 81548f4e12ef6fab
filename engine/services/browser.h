#pragma once
// Opens an address in the platform's browser.

#include <memory>
#include <string>
#include <vector>

namespace eng {

class Browser {
public:
    virtual ~Browser() = default;
    // Returns false when the opener could not be started. Only http and https addresses open.
    virtual bool open(const std::string& url) = 0;
};

// Runs `command` (default "xdg-open") with the address as its one argument, through
// posix_spawnp and an argument vector, never a shell.
std::unique_ptr<Browser> makeSpawnBrowser(std::string command = "xdg-open");

}  // namespace eng
