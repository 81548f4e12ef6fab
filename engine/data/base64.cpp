/*
 * Turns Base64 text into bytes in one pass, collecting six bits per symbol and writing a byte
 * whenever eight are ready.
 */
#include "engine/data/base64.h"

namespace eng {

bool decodeBase64(const std::string& text, std::string& out) {
    out.clear();
    out.reserve(text.size() / 4 * 3);
    unsigned buffer = 0;
    int bits = 0, symbols = 0, padding = 0;
    for (char c : text) {
        int value;
        if (c >= 'A' && c <= 'Z') value = c - 'A';
        else if (c >= 'a' && c <= 'z') value = c - 'a' + 26;
        else if (c >= '0' && c <= '9') value = c - '0' + 52;
        else if (c == '+') value = 62;
        else if (c == '/') value = 63;
        else if (c == '=') {
            ++padding;
            ++symbols;
            continue;
        } else if (c == ' ' || c == '\n' || c == '\r' || c == '\t') continue;
        else return false;
        if (padding) return false;  // data after padding
        ++symbols;
        buffer = (buffer << 6) | unsigned(value);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            out.push_back(char((buffer >> bits) & 0xFF));
        }
    }
    // Unpadded text may end short, but a single symbol past a group of four holds only six bits
    // and makes no byte: "QQ==" and "QQ" both give "A", "QQQQQ" fails.
    return (padding ? symbols % 4 == 0 : symbols % 4 != 1) && padding <= 2;
}

}  // namespace eng
