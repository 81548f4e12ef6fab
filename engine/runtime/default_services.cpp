/*
 * Implements the fallback services that the engine's accessors create on first use when none is
 * installed. They keep callers working without a device, network or host: calls are accepted, and
 * answers come back as plain defaults or failures. Only the audio and the store keep state, and it
 * is lost with the object. The HTTP client also depends on the engine's posted queue to deliver
 * its replies.
 */
#include "engine/runtime/default_services.h"

#include <unordered_map>

#include "engine/data/store.h"
#include "engine/runtime/engine.h"
#include "engine/services/audio.h"
#include "engine/services/browser.h"
#include "engine/services/host_bridge.h"
#include "engine/services/http.h"

namespace eng {

namespace {

// Music counts as playing from playMusic() until stopMusic(), whatever the loop argument, since no
// real track can run out.
class SilentAudio : public Audio {
public:
    void playMusic(const std::string&, bool) override { playing_ = true; }
    void stopMusic() override { playing_ = false; }
    bool isMusicPlaying() const override { return playing_; }
    void setMusicVolume(float) override {}
    int playEffect(const std::string&, bool, float, float, float) override { return 0; }
    void preloadEffect(const std::string&) override {}
    void stopAllEffects() override {}

private:
    bool playing_ = false;
};

class MemoryStore : public KeyValueStore {
public:
    int getInt(const std::string& key, int defaultValue) override {
        // find() rather than operator[], so reading an unknown key does not insert it.
        auto it = values_.find(key);
        return it == values_.end() ? defaultValue : it->second;
    }
    void setInt(const std::string& key, int value) override { values_[key] = value; }

private:
    std::unordered_map<std::string, int> values_;
};

class OfflineHttp : public HttpClient {
public:
    void send(HttpRequest, std::function<void(const HttpResponse&)> done) override {
        if (!done) return;
        // Posted rather than called here, so done never runs inside send() and callers see the
        // same order as with a real reply. An empty callback was dropped above because calling it
        // would throw.
        engine().post([done = std::move(done)] {
            HttpResponse r;
            r.error = "no network client installed";
            done(r);
        });
    }
};

class NoBrowser : public Browser {
public:
    bool open(const std::string&) override { return false; }
};

// Lookups hand back the names they were given with the last field false, and object calls return
// an empty HostObject.
class NoHost : public HostBridge {
public:
    HostMethod findStaticMethod(const std::string& c, const std::string& n, const std::string& s) override {
        return {c, n, s, false};
    }
    HostMethod findMethod(const std::string& c, const std::string& n, const std::string& s) override {
        return {c, n, s, false};
    }
    HostObject callStaticObject(const HostMethod&) override { return {}; }
    void callVoidBool(const HostObject&, const HostMethod&, bool) override {}
};

}  // namespace

// The factories return base-class pointers, so the classes above stay private to this file.
std::unique_ptr<Audio> makeSilentAudio() { return std::make_unique<SilentAudio>(); }
std::unique_ptr<KeyValueStore> makeMemoryStore() { return std::make_unique<MemoryStore>(); }
std::unique_ptr<HttpClient> makeOfflineHttp() { return std::make_unique<OfflineHttp>(); }
std::unique_ptr<Browser> makeNoBrowser() { return std::make_unique<NoBrowser>(); }
std::unique_ptr<HostBridge> makeNoHost() { return std::make_unique<NoHost>(); }

}  // namespace eng
