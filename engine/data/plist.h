#pragma once
// XML property lists (the format of "strings.plist"): dict, array, string, integer, real, true,
// false, data (base64), date, with entities and CDATA. A malformed file is an error naming the
// file and line; it never throws.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace eng {

class PlistValue {
public:
    enum class Type { None, Dict, Array, String, Integer, Real, Bool, Data, Date };
    Type type = Type::None;
    std::string string;   // String, Date (ISO 8601 text as written), Data (decoded bytes)
    int64_t integer = 0;  // Integer, Bool (0/1)
    double real = 0;      // Real
    std::vector<PlistValue> array;
    std::map<std::string, PlistValue> dict;
};

struct PlistError {
    std::string file;
    int line = 0;
    std::string message;
    std::string text() const;  // "file:line: message"
};

// Parses text; returns false and fills err on malformed input. `name` is used in errors.
bool parsePlist(const std::string& xml, const std::string& name, PlistValue& out, PlistError& err);

}  // namespace eng
