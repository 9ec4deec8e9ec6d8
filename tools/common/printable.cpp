/*
 * Copies text byte by byte and writes control bytes as visible escapes; bytes from 0x80 up pass
 * unchanged, so UTF-8 text stays readable.
 */
#include "common/printable.h"

#include <cstdio>

namespace tarnwick::tools {

std::string Printable(const std::string &text) {
    std::string shown;
    shown.reserve(text.size());
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x20 && byte != 0x7f) {
            shown += c;
            continue;
        }
        // Room for the backslash, the x, two hex digits and the terminator: a newline becomes
        // \x0a.
        char escaped[5];
        std::snprintf(escaped, sizeof escaped, "\\x%02x", byte);
        shown += escaped;
    }
    return shown;
}

}  // namespace tarnwick::tools
