/*
 * Resolves bare names to paths under the root; exists() and read() both go through path(), whose
 * "" for a refused name makes the file count as missing.
 */
#include "engine/resources/package.h"

#include <fstream>
#include <sstream>
#include <sys/stat.h>

namespace eng {

namespace {

// A bare name: no separators, not "." or "..", no NUL (which would cut the path short).
bool isBareName(const std::string& file) {
    if (file.empty() || file == "." || file == "..") return false;
    if (file.find("..") != std::string::npos) return false;
    for (char c : file)
        if (c == '/' || c == '\\' || c == '\0') return false;
    return true;
}

}  // namespace

std::string Package::path(const std::string& file) const {
    if (!isBareName(file)) return "";
    // An empty root leaves the name relative to the working directory.
    if (root_.empty()) return file;
    if (root_.back() == '/') return root_ + file;
    return root_ + "/" + file;
}

bool Package::exists(const std::string& file) const {
    std::string full = path(file);
    if (full.empty()) return false;
    struct stat st {};
    return ::stat(full.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool Package::read(const std::string& file, std::string& out) const {
    if (!exists(file)) return false;
    std::ifstream in(path(file), std::ios::binary);
    if (!in) return false;
    std::ostringstream buffer;
    // An empty file inserts nothing, which sets failbit on `buffer` but not badbit on `in`, so it
    // reads as "" with true.
    buffer << in.rdbuf();
    if (in.bad()) return false;
    out = std::move(buffer).str();
    return true;
}

}  // namespace eng
