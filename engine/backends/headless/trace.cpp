/*
 * Builds and writes the trace's JSON by hand. Trace::event starts a JsonLine, the typed adders
 * append to its body through key(), and Trace::write adds the braces and the newline. All text,
 * names included, goes through jsonQuote, and fractional numbers go through jsonNumber.
 */
#include "engine/backends/headless/trace.h"

#include <cmath>
#include <cstdio>

#include "engine/runtime/engine.h"

namespace eng::headless {

std::string jsonQuote(const std::string& s) {
    std::string out = "\"";
    // Unsigned, because with a signed char UTF-8 bytes would be negative and fall into the control
    // character branch below.
    for (unsigned char c : s) {
        switch (c) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            default:
                if (c < 0x20) {
                    char buf[8];
                    std::snprintf(buf, sizeof buf, "\\u%04x", c);
                    out += buf;
                } else {
                    out += char(c);  // UTF-8 passes through unchanged
                }
        }
    }
    return out + "\"";
}

std::string jsonNumber(double v) {
    // JSON has no way to write NaN or infinity.
    if (!std::isfinite(v)) return "null";
    // Game times and positions come from float arithmetic (4.8f * 50 is 240.00002): round the
    // noise away at 1e-4 so traces read and compare cleanly.
    double r = std::round(v * 1e4) / 1e4;
    // For example -0.00001 rounds to -0.0, which compares equal to 0 and is replaced by plain 0.
    if (r == 0) r = 0;  // no "-0.0"
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.4f", r);
    std::string s = buf;
    while (!s.empty() && s.back() == '0') s.pop_back();
    // 240.00002 prints as "240.0000", is stripped to "240." and becomes "240.0" here; 0.25 just
    // ends as "0.25".
    if (!s.empty() && s.back() == '.') s += '0';
    return s;
}

void JsonLine::key(const char* k) {
    if (!body_.empty()) body_ += ',';
    body_ += jsonQuote(k);
    body_ += ':';
}

JsonLine& JsonLine::str(const char* k, const std::string& value) { key(k); body_ += jsonQuote(value); return *this; }
JsonLine& JsonLine::num(const char* k, double value) { key(k); body_ += jsonNumber(value); return *this; }
JsonLine& JsonLine::integer(const char* k, long long value) { key(k); body_ += std::to_string(value); return *this; }
JsonLine& JsonLine::boolean(const char* k, bool value) { key(k); body_ += value ? "true" : "false"; return *this; }
// The value goes in unquoted and unchecked, so the caller must pass complete JSON.
JsonLine& JsonLine::raw(const char* k, const std::string& json) { key(k); body_ += json; return *this; }

JsonLine Trace::event(const char* ev) const {
    JsonLine line;
    line.num("t", engine().time()).str("ev", ev);
    return line;
}

void Trace::write(const JsonLine& line) {
    std::string s = line.text();
    s += '\n';
    std::fwrite(s.data(), 1, s.size(), out_);
    // Flushed line by line, so a program reading the trace through a pipe sees an event at once.
    std::fflush(out_);
}

}  // namespace eng::headless
