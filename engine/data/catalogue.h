#pragma once
// The content catalogue: keys to values loaded from a property list's top-level dict.
// text() of a missing key is "", number() of a missing key is 0; a <string> that holds a decimal
// integer reads as that number, an <integer> reads as its decimal text.

#include <string>
#include <unordered_map>

#include "engine/data/plist.h"

namespace eng {

class Package;

class Catalogue {
public:
    // Replaces the contents. On failure keeps nothing and fills err.
    bool loadFromText(const std::string& xml, const std::string& name, PlistError& err);
    bool loadFromPackage(const Package& package, const std::string& file, PlistError& err);
    std::string text(const std::string& key) const;
    int number(const std::string& key) const;
    bool has(const std::string& key) const;
    size_t size() const { return values_.size(); }
    void clear() { values_.clear(); }

private:
    std::unordered_map<std::string, PlistValue> values_;
};

}  // namespace eng
