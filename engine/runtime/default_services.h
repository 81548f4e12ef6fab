#pragma once
// The services an Engine uses until a backend installs its own: silent audio, a store in memory,
// and HTTP, browser and host bridge that do nothing.

#include <memory>

namespace eng {

class Audio;
class KeyValueStore;
class HttpClient;
class Browser;
class HostBridge;

std::unique_ptr<Audio> makeSilentAudio();
std::unique_ptr<KeyValueStore> makeMemoryStore();
// Every request completes (on the next frame) with ok = false, so callers never wait forever.
std::unique_ptr<HttpClient> makeOfflineHttp();
std::unique_ptr<Browser> makeNoBrowser();
std::unique_ptr<HostBridge> makeNoHost();

}  // namespace eng
