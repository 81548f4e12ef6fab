#pragma once
// The headless driver's event trace: one JSON object a line, each with the game time "t" and the
// event kind "ev". The field names are a contract with external test tools.

#include <cstdio>
#include <string>

namespace eng::headless {

// Builds one JSON object; fields keep the order they are added in.
class JsonLine {
public:
    JsonLine& str(const char* key, const std::string& value);
    JsonLine& num(const char* key, double value);
    JsonLine& integer(const char* key, long long value);
    JsonLine& boolean(const char* key, bool value);
    JsonLine& raw(const char* key, const std::string& json);  // value already JSON
    std::string text() const { return "{" + body_ + "}"; }

private:
    void key(const char* k);
    std::string body_;
};

std::string jsonQuote(const std::string& s);
// Shortest decimal that reads back as the same value, at least one decimal place ("1.0").
std::string jsonNumber(double v);

class Trace {
public:
    explicit Trace(std::FILE* out) : out_(out) {}
    // Starts a line with "t" (the engine's game time) and "ev".
    JsonLine event(const char* ev) const;
    void write(const JsonLine& line);

private:
    std::FILE* out_;
};

}  // namespace eng::headless
