#pragma once
// A bridge to the host side of the app (the Java activity on Android): look up a static and an
// instance method of a host class by name and signature, and call them. A lookup that fails gives
// an invalid method; calling an invalid method does nothing.

#include <memory>
#include <string>

namespace eng {

struct HostObject {
    std::shared_ptr<void> handle;  // opaque; empty = none
    explicit operator bool() const { return handle != nullptr; }
};

struct HostMethod {
    std::string className, name, signature;
    bool valid = false;
    explicit operator bool() const { return valid; }
};

class HostBridge {
public:
    virtual ~HostBridge() = default;
    virtual HostMethod findStaticMethod(const std::string& className, const std::string& name,
                                        const std::string& signature) = 0;
    virtual HostMethod findMethod(const std::string& className, const std::string& name,
                                  const std::string& signature) = 0;
    // Static method returning an object ("()Ljava/lang/Object;").
    virtual HostObject callStaticObject(const HostMethod& m) = 0;
    // Instance method taking a bool and returning nothing ("(Z)V").
    virtual void callVoidBool(const HostObject& target, const HostMethod& m, bool value) = 0;
};

}  // namespace eng
