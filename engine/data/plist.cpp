/*
 * Turns XML property-list text into a tree of PlistValue. pugixml first builds a document, then
 * parsePlist checks the plist root and its single value, and a Parser walks down from there, with
 * value() and dict() calling each other for nested containers. A failure writes the file, line and
 * message into the shared PlistError and travels up as false. The output is emptied at the start
 * and again when the walk fails, so a caller gets a full tree or an empty one.
 */
#include "engine/data/plist.h"

#include <cctype>
#include <cerrno>
#include <cstdint>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include <pugixml.hpp>

#include "engine/data/base64.h"
#include "engine/data/xml_location.h"

namespace eng {

std::string PlistError::text() const { return file + ":" + std::to_string(line) + ": " + message; }

namespace {

// Deeper nesting than any real catalogue; stops a hostile file from exhausting the stack.
constexpr int kMaxDepth = 256;

// All text and CDATA children, concatenated ("a<![CDATA[<b>]]>c" is "a<b>c").
std::string elementText(const pugi::xml_node& node) {
    // Child elements are passed over together with their text, and the remaining pieces join
    // without a gap.
    std::string text;
    for (pugi::xml_node child : node.children())
        if (child.type() == pugi::node_pcdata || child.type() == pugi::node_cdata) text += child.value();
    return text;
}

std::string trimmed(const std::string& s) {
    size_t begin = s.find_first_not_of(" \t\r\n");
    if (begin == std::string::npos) return "";
    size_t end = s.find_last_not_of(" \t\r\n");
    return s.substr(begin, end - begin + 1);
}

// Accepts an optional sign, decimal or 0x digits, and the full int64_t range; out is written only
// on success.
bool parseInteger(const std::string& raw, int64_t& out) {
    std::string text = trimmed(raw);
    if (text.empty()) return false;
    const char* start = text.c_str();
    // Python's plistlib also writes and reads hexadecimal with a 0x prefix.
    bool negative = *start == '-';
    const char* digits = (*start == '-' || *start == '+') ? start + 1 : start;
    int base = (digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X')) ? 16 : 10;
    if (base == 16) digits += 2;
    // strtoull would itself skip spaces and take a sign, so a digit must come first; otherwise "-
    // 5" would get through.
    if (!*digits || !std::isxdigit((unsigned char)*digits)) return false;
    errno = 0;
    char* end = nullptr;
    unsigned long long magnitude = std::strtoull(digits, &end, base);
    if (errno == ERANGE || *end != '\0') return false;
    if (negative) {
        // The negative side reaches one further than the positive, and its limit is set directly
        // because 9223372036854775808 has no positive int64_t.
        if (magnitude > 9223372036854775808ULL) return false;
        out = magnitude == 9223372036854775808ULL ? INT64_MIN : -int64_t(magnitude);
    } else {
        if (magnitude > uint64_t(INT64_MAX)) return false;
        out = int64_t(magnitude);
    }
    return true;
}

bool parseReal(const std::string& raw, double& out) {
    std::string text = trimmed(raw);
    if (text.empty()) return false;
    char* end = nullptr;
    // strtod also accepts "inf" and "nan", so a real can be non-finite.
    out = std::strtod(text.c_str(), &end);
    return *end == '\0';
}

// Holds references to the text, the name and the error, so it must not outlive them. value() and
// dict() return false only after fail() has filled the error, which lets callers just pass false
// on.
class Parser {
public:
    Parser(const std::string& xml, const std::string& name, PlistError& err) : xml_(xml), name_(name), err_(err) {}

    bool fail(const pugi::xml_node& at, const std::string& message) {
        err_.file = name_;
        // The offset counts bytes in the parsed buffer, so xml_ has to be the very text the
        // document was loaded from.
        err_.line = lineAtOffset(xml_, at.offset_debug());
        err_.message = message;
        return false;
    }

    bool value(const pugi::xml_node& node, PlistValue& out, int depth) {
        // The top value has depth 0, so depth 256 is still read and 257 is refused before
        // recursing further.
        if (depth > kMaxDepth) return fail(node, "nesting too deep");
        const std::string tag = node.name();
        if (tag == "dict") return dict(node, out, depth);
        if (tag == "array") {
            out.type = PlistValue::Type::Array;
            for (pugi::xml_node child : node.children()) {
                if (!isElement(child)) {
                    if (!isBlank(child)) return fail(child, "text inside <array>");
                    continue;
                }
                // The item is built in place; the nested call fills only the item's own
                // containers, so the reference stays valid.
                out.array.emplace_back();
                if (!value(child, out.array.back(), depth + 1)) return false;
            }
            return true;
        }
        if (tag == "string") {
            out.type = PlistValue::Type::String;
            out.string = elementText(node);
            return true;
        }
        if (tag == "integer") {
            out.type = PlistValue::Type::Integer;
            if (!parseInteger(elementText(node), out.integer))
                return fail(node, "bad <integer> \"" + trimmed(elementText(node)) + "\"");
            return true;
        }
        if (tag == "real") {
            out.type = PlistValue::Type::Real;
            if (!parseReal(elementText(node), out.real)) return fail(node, "bad <real> \"" + trimmed(elementText(node)) + "\"");
            return true;
        }
        if (tag == "true" || tag == "false") {
            out.type = PlistValue::Type::Bool;
            out.integer = tag == "true";
            return true;
        }
        if (tag == "data") {
            out.type = PlistValue::Type::Data;
            if (!decodeBase64(elementText(node), out.string)) return fail(node, "bad base64 in <data>");
            return true;
        }
        if (tag == "date") {
            out.type = PlistValue::Type::Date;
            out.string = trimmed(elementText(node));
            return true;
        }
        return fail(node, "unknown element <" + tag + ">");
    }

private:
    static bool isElement(const pugi::xml_node& n) { return n.type() == pugi::node_element; }
    // Text is blank if trimming leaves nothing, CDATA never is, even when empty, and comments and
    // the like always are. Indentation reaches this test because the parse keeps whitespace-only
    // text.
    static bool isBlank(const pugi::xml_node& n) {
        if (n.type() != pugi::node_pcdata) return n.type() != pugi::node_cdata;
        return trimmed(n.value()).empty();
    }

    bool dict(const pugi::xml_node& node, PlistValue& out, int depth) {
        out.type = PlistValue::Type::Dict;
        // A null pendingKey means a key is due next; otherwise the next element must be its value.
        pugi::xml_node pendingKey;
        for (pugi::xml_node child : node.children()) {
            if (!isElement(child)) {
                if (!isBlank(child)) return fail(child, "text inside <dict>");
                continue;
            }
            if (!pendingKey) {
                if (std::strcmp(child.name(), "key") != 0)
                    return fail(child, std::string("<") + child.name() + "> where a <key> was expected");
                pendingKey = child;
                continue;
            }
            if (std::strcmp(child.name(), "key") == 0)
                return fail(child, "<key> \"" + elementText(pendingKey) + "\" has no value");
            // A repeated key keeps its last value, as Python's plistlib does.
            PlistValue& slot = out.dict[elementText(pendingKey)];
            // Without the reset, a second array under the same key would be appended to the first.
            slot = PlistValue();
            if (!value(child, slot, depth + 1)) return false;
            pendingKey = pugi::xml_node();
        }
        if (pendingKey) return fail(pendingKey, "<key> \"" + elementText(pendingKey) + "\" has no value");
        return true;
    }

    const std::string& xml_;
    const std::string& name_;
    PlistError& err_;
};

}  // namespace

bool parsePlist(const std::string& xml, const std::string& name, PlistValue& out, PlistError& err) {
    out = PlistValue();
    err = PlistError();
    pugi::xml_document doc;
    // Whitespace-only text is kept so that <string>  </string> stays two spaces.
    pugi::xml_parse_result parsed =
        doc.load_buffer(xml.data(), xml.size(), pugi::parse_default | pugi::parse_ws_pcdata, pugi::encoding_utf8);
    if (!parsed) {
        err.file = name;
        err.line = lineAtOffset(xml, parsed.offset);
        err.message = parsed.description();
        return false;
    }
    Parser parser(xml, name, err);
    pugi::xml_node root = doc.document_element();
    if (std::strcmp(root.name(), "plist") != 0) return parser.fail(root, "the root element is not <plist>");
    pugi::xml_node top;
    for (pugi::xml_node child : root.children()) {
        if (child.type() != pugi::node_element) continue;
        if (top) return parser.fail(child, "more than one value inside <plist>");
        top = child;
    }
    if (!top) return parser.fail(root, "<plist> holds no value");
    if (!parser.value(top, out, 0)) {
        // Drops the values read before the error.
        out = PlistValue();
        return false;
    }
    return true;
}

}  // namespace eng
