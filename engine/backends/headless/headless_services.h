#pragma once
// Headless implementations of the engine's services. Each records what it is asked in the trace;
// the store and HTTP client also do the real work (SQLite, libcurl), so tests run against real
// parts. Audio plays nothing, the browser opens nothing, the host answers every lookup.

#include <memory>
#include <string>

#include "engine/backends/headless/trace.h"
#include "engine/data/store.h"
#include "engine/runtime/engine.h"
#include "engine/services/audio.h"
#include "engine/services/browser.h"
#include "engine/services/host_bridge.h"
#include "engine/services/http.h"

namespace eng::headless {

class RecordingAudio : public Audio {
public:
    explicit RecordingAudio(Trace& trace) : trace_(trace) {}
    void playMusic(const std::string& file, bool loop) override;
    void stopMusic() override;
    bool isMusicPlaying() const override { return playing_; }
    void setMusicVolume(float volume) override;
    int playEffect(const std::string& file, bool loop, float pitch, float pan, float gain) override;
    void preloadEffect(const std::string& file) override;
    void stopAllEffects() override;

private:
    Trace& trace_;
    bool playing_ = false;
    int nextEffectId_ = 1;
};

// Records every set, then stores it in the wrapped store.
class RecordingStore : public KeyValueStore {
public:
    RecordingStore(Trace& trace, std::unique_ptr<KeyValueStore> inner) : trace_(trace), inner_(std::move(inner)) {}
    int getInt(const std::string& key, int defaultValue) override { return inner_->getInt(key, defaultValue); }
    void setInt(const std::string& key, int value) override;
    // Sets without recording (the driver's own `store` command).
    void setQuietly(const std::string& key, int value) { inner_->setInt(key, value); }

private:
    Trace& trace_;
    std::unique_ptr<KeyValueStore> inner_;
};

class RecordingHttp : public HttpClient {
public:
    RecordingHttp(Trace& trace, std::unique_ptr<HttpClient> inner) : trace_(trace), inner_(std::move(inner)) {}
    void send(HttpRequest request, std::function<void(const HttpResponse&)> done) override;

private:
    Trace& trace_;
    std::unique_ptr<HttpClient> inner_;
};

class RecordingBrowser : public Browser {
public:
    explicit RecordingBrowser(Trace& trace) : trace_(trace) {}
    bool open(const std::string& url) override;

private:
    Trace& trace_;
};

// Stands in for the app's host activity: every method exists, the static one returns an object,
// and calls with a bool are recorded as {"ev":"host","call":NAME,"value":BOOL}.
class RecordingHost : public HostBridge {
public:
    explicit RecordingHost(Trace& trace) : trace_(trace) {}
    HostMethod findStaticMethod(const std::string& cls, const std::string& name, const std::string& sig) override;
    HostMethod findMethod(const std::string& cls, const std::string& name, const std::string& sig) override;
    HostObject callStaticObject(const HostMethod& m) override;
    void callVoidBool(const HostObject& target, const HostMethod& m, bool value) override;

private:
    Trace& trace_;
};

// Scene changes ("scene") and quitting ("end").
class TraceObserver : public EngineObserver {
public:
    explicit TraceObserver(Trace& trace) : trace_(trace) {}
    void sceneChange(const std::string& to, Transition t) override;
    void quit() override;

private:
    Trace& trace_;
};

}  // namespace eng::headless
