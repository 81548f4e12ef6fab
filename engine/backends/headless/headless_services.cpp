/*
 * Turns calls on the engine's services into trace lines: a recording method starts a line with
 * Trace::event, which stamps it with the game time, adds its fields and passes it to Trace::write.
 * Store and HTTP calls then go on to the wrapped object. Audio keeps just a playing flag and an id
 * counter, and host lookups leave no line.
 */
#include "engine/backends/headless/headless_services.h"

namespace eng::headless {

void RecordingAudio::playMusic(const std::string& file, bool loop) {
    // Stays true until stopMusic(), even for a track that doesn't loop, since nothing plays that
    // could end.
    playing_ = true;
    trace_.write(trace_.event("music").str("op", "play").str("file", file).boolean("loop", loop));
}

void RecordingAudio::stopMusic() {
    playing_ = false;
    trace_.write(trace_.event("music").str("op", "stop"));
}

void RecordingAudio::setMusicVolume(float volume) {
    trace_.write(trace_.event("music").str("op", "volume").num("value", volume));
}

int RecordingAudio::playEffect(const std::string& file, bool loop, float, float, float) {
    JsonLine line = trace_.event("effect").str("file", file);
    // A one-shot effect has no "loop" field at all, whereas playMusic writes the field either way.
    if (loop) line.boolean("loop", true);
    trace_.write(line);
    // Ids count up from 1 and aren't reused, so three calls return 1, 2 and 3.
    return nextEffectId_++;
}

void RecordingAudio::preloadEffect(const std::string& file) {
    trace_.write(trace_.event("preload").str("file", file));
}

void RecordingAudio::stopAllEffects() { trace_.write(trace_.event("effect-stop-all")); }

void RecordingStore::setInt(const std::string& key, int value) {
    trace_.write(trace_.event("store").str("key", key).integer("value", value));
    inner_->setInt(key, value);
}

void RecordingHttp::send(HttpRequest request, std::function<void(const HttpResponse&)> done) {
    // Must come before the next line: the move may empty the strings read here.
    trace_.write(trace_.event("http").str("method", request.method).str("url", request.url).str("body", request.body));
    inner_->send(std::move(request), std::move(done));
}

bool RecordingBrowser::open(const std::string& url) {
    trace_.write(trace_.event("open-url").str("url", url));
    return true;
}

HostMethod RecordingHost::findStaticMethod(const std::string& cls, const std::string& name, const std::string& sig) {
    return {cls, name, sig, true};
}

HostMethod RecordingHost::findMethod(const std::string& cls, const std::string& name, const std::string& sig) {
    return {cls, name, sig, true};
}

HostObject RecordingHost::callStaticObject(const HostMethod& m) {
    if (!m) return {};
    // The number is just something to point at, so that the handle isn't null.
    return HostObject{std::make_shared<int>(1)};
}

void RecordingHost::callVoidBool(const HostObject& target, const HostMethod& m, bool value) {
    if (!target || !m) return;
    trace_.write(trace_.event("host").str("call", m.name).boolean("value", value));
}

void TraceObserver::sceneChange(const std::string& to, Transition t) {
    trace_.write(trace_.event("scene").str("to", to).str("transition", transitionName(t.kind)).num("duration", t.duration));
}

void TraceObserver::quit() { trace_.write(trace_.event("end")); }

}  // namespace eng::headless
