/*
 * Answers host lookups with a method marked valid that carries the names it was given, so callers
 * go through their usual steps: find a method, get an object, call with a bool. Just that last
 * call has a visible effect.
 */
#include "engine/backends/sdl/desktop_host.h"

#include <cstdio>
#include <memory>

namespace eng::sdl {

namespace {
HostMethod method(const std::string& cls, const std::string& name, const std::string& sig) {
    HostMethod m;
    m.className = cls;
    m.name = name;
    m.signature = sig;
    m.valid = true;
    return m;
}
}  // namespace

HostMethod DesktopHost::findStaticMethod(const std::string& cls, const std::string& name, const std::string& sig) {
    return method(cls, name, sig);
}

HostMethod DesktopHost::findMethod(const std::string& cls, const std::string& name, const std::string& sig) {
    return method(cls, name, sig);
}

HostObject DesktopHost::callStaticObject(const HostMethod& m) {
    HostObject o;
    // Only a non-null handle matters; an invalid method leaves it unset.
    if (m) o.handle = std::make_shared<int>(0);
    return o;
}

void DesktopHost::callVoidBool(const HostObject& target, const HostMethod& m, bool value) {
    if (!target || !m) return;
    std::fprintf(stderr, "pellorin: host %s(%s)\n", m.name.c_str(), value ? "true" : "false");
}

}  // namespace eng::sdl
