/*
 * Decodes UTF-8 one code point at a time and builds white-space trimming on that, next to line
 * splitting and a validity check. Trimming and splitting return views into the caller's text,
 * which must outlive them.
 */
#include "network/text.h"

#include "platform/process.h"

namespace morvessa::network {

// `at` must be below text.size(), since the lead byte is read without a check.
char32_t next_code_point(std::string_view text, size_t& at) {
    auto byte = [&](size_t k) { return static_cast<unsigned char>(text[k]); };
    unsigned char lead = byte(at);
    size_t len = lead < 0x80           ? 1
                 : (lead >> 5) == 0x6  ? 2
                 : (lead >> 4) == 0xE  ? 3
                 : (lead >> 3) == 0x1E ? 4
                                       : 0;
    if (len == 1) {
        ++at;
        return lead;
    }
    bool valid = len > 0 && at + len <= text.size();
    // The mask keeps the lead's value bits: for C3 A9 it is 0x1F, giving 3, and the loop then
    // makes (3 << 6) | 0x29 = 0xE9.
    char32_t cp = len > 0 ? lead & (0x7F >> len) : 0;
    for (size_t k = 1; valid && k < len; ++k) {
        valid = (byte(at + k) & 0xC0) == 0x80;
        cp = (cp << 6) | (byte(at + k) & 0x3F);
    }
    // The smallest value allowed per length rejects overlong forms: C0 80 decodes to 0, which is
    // below 0x80.
    static constexpr char32_t minimum[] = {0, 0, 0x80, 0x800, 0x10000};
    if (!valid || cp < minimum[len] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
        ++at;
        return 0xFFFD;
    }
    at += len;
    return cp;
}

bool is_white_space(char32_t c) {
    switch (c) {
    case 0x20:
    case 0x09:
    case 0x0A:
    case 0x0B:
    case 0x0C:
    case 0x0D:
    case 0x85:
    case 0xA0:
    case 0x1680:
    case 0x2028:
    case 0x2029:
    case 0x202F:
    case 0x205F:
    case 0x3000:
        return true;
    default:
        return c >= 0x2000 && c <= 0x200A;
    }
}

std::string_view trim(std::string_view text) {
    size_t begin = 0;
    while (begin < text.size()) {
        size_t next = begin;
        if (!is_white_space(next_code_point(text, next)))
            break;
        begin = next;
    }
    // Moves only past characters that are not white space, so inner spaces survive: " a b " ends
    // with begin 1 and end 4.
    size_t end = begin;
    for (size_t at = begin; at < text.size();) {
        bool space = is_white_space(next_code_point(text, at));
        if (!space)
            end = at;
    }
    return text.substr(begin, end - begin);
}

std::vector<std::string_view> lines(std::string_view text) {
    std::vector<std::string_view> out;
    while (true) {
        size_t newline = text.find('\n');
        auto line = text.substr(0, newline);
        if (newline != std::string_view::npos && line.ends_with('\r'))
            line.remove_suffix(1);
        // The part after the last newline is kept even when empty: "a\n" gives "a" and "", and
        // empty text gives one empty line.
        out.push_back(line);
        if (newline == std::string_view::npos)
            break;
        text.remove_prefix(newline + 1);
    }
    return out;
}

bool is_valid_utf8(std::string_view text) {
    return platform::utf8_lossy(text) == text;
}

} // namespace morvessa::network
