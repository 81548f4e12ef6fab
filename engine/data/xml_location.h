#pragma once
// Line numbers for parse errors: pugixml reports byte offsets, people read lines.

#include <algorithm>
#include <cstddef>
#include <string>

namespace eng {

inline int lineAtOffset(const std::string& text, ptrdiff_t offset) {
    if (offset < 0) return 1;
    size_t end = std::min(size_t(offset), text.size());
    int line = 1;
    for (size_t i = 0; i < end; ++i)
        if (text[i] == '\n') ++line;
    return line;
}

}  // namespace eng
