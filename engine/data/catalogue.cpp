/*
 * Loads a property list's top-level dict into a hash map and answers lookups from it, converting
 * between text and number as the caller asks. Package loading only fetches the file's text and
 * hands it to the text loader, so parsing and the top-level check happen in one place. A load
 * clears the old entries before it can fail, which leaves the catalogue empty after an error.
 * Lookups report no errors: a missing key or an unsuitable type gives "" or 0.
 */
#include "engine/data/catalogue.h"

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "engine/resources/package.h"

namespace eng {

namespace {

// A decimal integer with an optional sign and surrounding whitespace; anything else reads 0.
// Values beyond int are held at its limits.
int decimalOrZero(const std::string& text) {
    size_t i = text.find_first_not_of(" \t\r\n");
    if (i == std::string::npos) return 0;
    size_t end = text.find_last_not_of(" \t\r\n") + 1;
    std::string body = text.substr(i, end - i);
    size_t digits = (body[0] == '+' || body[0] == '-') ? 1 : 0;
    if (digits >= body.size()) return 0;
    // One stray character makes the whole text read 0, so "12px" is 0 and not 12.
    for (size_t k = digits; k < body.size(); ++k)
        if (body[k] < '0' || body[k] > '9') return 0;
    errno = 0;
    long long value = std::strtoll(body.c_str(), nullptr, 10);
    if (errno == ERANGE) value = body[0] == '-' ? LLONG_MIN : LLONG_MAX;
    if (value > INT_MAX) return INT_MAX;
    if (value < INT_MIN) return INT_MIN;
    return int(value);
}

int clampToInt(long long value) { return value > INT_MAX ? INT_MAX : value < INT_MIN ? INT_MIN : int(value); }

}  // namespace

bool Catalogue::loadFromText(const std::string& xml, const std::string& name, PlistError& err) {
    values_.clear();
    PlistValue root;
    if (!parsePlist(xml, name, root, err)) return false;
    if (root.type != PlistValue::Type::Dict) {
        err.file = name;
        err.line = 1;
        err.message = "the catalogue's top level is not a <dict>";
        return false;
    }
    values_.reserve(root.dict.size());
    // The parsed tree is a local about to go, so its values are moved; the map's keys are const
    // and get copied.
    for (auto& [key, value] : root.dict) values_.emplace(key, std::move(value));
    return true;
}

bool Catalogue::loadFromPackage(const Package& package, const std::string& file, PlistError& err) {
    std::string xml;
    if (!package.read(file, xml)) {
        // loadFromText would clear the old contents, but it is not reached here.
        values_.clear();
        err = {file, 0, "cannot read the file"};
        return false;
    }
    return loadFromText(xml, file, err);
}

std::string Catalogue::text(const std::string& key) const {
    auto found = values_.find(key);
    if (found == values_.end()) return "";
    const PlistValue& value = found->second;
    switch (value.type) {
        case PlistValue::Type::String:
        case PlistValue::Type::Date: return value.string;
        case PlistValue::Type::Integer: return std::to_string(value.integer);
        case PlistValue::Type::Real: {
            // The shortest text that reads back as the same number (0.1, not 0.10000000000000001).
            char buffer[40];
            // Tries one digit more each time until the text reads back equal; 17 digits are enough
            // for a double.
            for (int precision = 1; precision <= 17; ++precision) {
                std::snprintf(buffer, sizeof buffer, "%.*g", precision, value.real);
                if (std::strtod(buffer, nullptr) == value.real) break;
            }
            return buffer;
        }
        case PlistValue::Type::Bool: return value.integer ? "true" : "false";
        default: return "";
    }
}

int Catalogue::number(const std::string& key) const {
    auto found = values_.find(key);
    if (found == values_.end()) return 0;
    const PlistValue& value = found->second;
    switch (value.type) {
        case PlistValue::Type::Integer:
        case PlistValue::Type::Bool: return clampToInt(value.integer);
        case PlistValue::Type::String: return decimalOrZero(value.string);
        case PlistValue::Type::Real:
            // The bounds keep the cast within long long, whose limit is about 9.22e18; the cast
            // drops the fraction, so 2.9 reads 2, and NaN or infinity reads 0.
            return std::isfinite(value.real) ? clampToInt((long long)std::fmax(std::fmin(value.real, 9e18), -9e18)) : 0;
        default: return 0;
    }
}

bool Catalogue::has(const std::string& key) const { return values_.count(key) != 0; }

}  // namespace eng
