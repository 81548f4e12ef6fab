#pragma once
// Settings of the app's web side and of its host activity. The game has no settings file: the
// web host is compiled in and can be replaced for one run through the environment variable
// PELLORIN_WEB_HOST (the launchers' --web-host option sets it).

#include <string>

namespace game::settings {

// The maker's site: the policy pages and the feedback endpoint live under it.
inline constexpr const char* kDefaultWebHost = "https://www.brenvik.com";
inline constexpr const char* kWebHostVariable = "PELLORIN_WEB_HOST";

// The Android activity class (JNI form) that receives the consent answer.
inline constexpr const char* kHostActivityClass = "com/brenvik/pellorinvasko/AppActivity";

// True for "http://" or "https://" (lower case) followed by a host, optionally a port and a path,
// in printable ASCII, without user info ('@'), query ('?') or fragment ('#').
bool isWebHost(const std::string& url);

// PELLORIN_WEB_HOST when it is set and a web host, else the default; trailing '/' removed. A
// value that is set but refused is named once on stderr and the default is used.
std::string webHost();

// The web host followed by `path` (which starts with '/').
std::string webAddress(const std::string& path);

}  // namespace game::settings
