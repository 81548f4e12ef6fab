#pragma once
// The desktop's stand-in for the app's host side. There is no host activity on the desktop, so
// every lookup succeeds and the static call returns a placeholder object; a call with a bool
// (the consent answer) writes one line to standard error: "pellorin: host NAME(true|false)".

#include "engine/services/host_bridge.h"

namespace eng::sdl {

class DesktopHost : public HostBridge {
public:
    HostMethod findStaticMethod(const std::string& className, const std::string& name,
                                const std::string& signature) override;
    HostMethod findMethod(const std::string& className, const std::string& name,
                          const std::string& signature) override;
    HostObject callStaticObject(const HostMethod& m) override;
    void callVoidBool(const HostObject& target, const HostMethod& m, bool value) override;
};

}  // namespace eng::sdl
