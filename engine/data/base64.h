#pragma once
// Base64 decoding shared by property lists and tile maps. Whitespace is skipped; any other
// character outside the alphabet, or a bad length, fails.

#include <string>

namespace eng {

bool decodeBase64(const std::string& text, std::string& out);

}  // namespace eng
