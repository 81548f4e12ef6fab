#pragma once
// The app's package folder: every picture, sound, map and the catalogue is found by bare file
// name in it. A name with a path separator or ".." is refused, so a name from data can never
// reach outside the package.

#include <string>

namespace eng {

class Package {
public:
    void setRoot(std::string dir) { root_ = std::move(dir); }
    const std::string& root() const { return root_; }
    // Full path of a bare file name, or "" when the name is not a bare name.
    std::string path(const std::string& file) const;
    bool exists(const std::string& file) const;
    // Whole file contents; false when missing or unreadable.
    bool read(const std::string& file, std::string& out) const;

private:
    std::string root_ = ".";
};

}  // namespace eng
