/*
 * Decides which web host the app uses and builds addresses under it. webHost() reads the
 * environment afresh on each call, lets isWebHost() judge the value and falls back to the
 * compiled-in default; webAddress() appends a path to the result.
 */
#include "app/web_settings.h"

#include <cstdlib>
#include <iostream>

namespace game::settings {

bool isWebHost(const std::string& url) {
    std::string rest;
    if (url.rfind("https://", 0) == 0) {
        rest = url.substr(8);
    } else if (url.rfind("http://", 0) == 0) {
        rest = url.substr(7);
    } else {
        return false;
    }
    // A scheme followed directly by a slash or a port has no host name and is refused.
    if (rest.empty() || rest.front() == '/' || rest.front() == ':') return false;
    for (char c : rest) {
        const auto byte = static_cast<unsigned char>(c);
        // This also refuses spaces, control characters, DEL and every byte outside ASCII.
        if (byte <= 0x20 || byte >= 0x7f || c == '@' || c == '?' || c == '#' || c == '\\') return false;
    }
    return true;
}

std::string webHost() {
    std::string host = kDefaultWebHost;
    if (const char* set = std::getenv(kWebHostVariable)) {
        if (isWebHost(set)) {
            host = set;
        } else {
            static bool named = false;
            if (!named) std::cerr << "pellorin: " << kWebHostVariable << " is not an http or https address; using " << host << "\n";
            named = true;
        }
    }
    while (host.size() > 1 && host.back() == '/') host.pop_back();
    return host;
}

// Because webHost() has dropped trailing slashes, a host set as "host/" and the path "/p" join
// with a single slash.
std::string webAddress(const std::string& path) { return webHost() + path; }

}  // namespace game::settings
