/*
 * Walks the text one code point at a time: the lead byte gives the length, the following bytes add
 * six bits each, and the finished value is checked. E2 82 AC, for example, starts with 2, becomes
 * 0x82 and ends as 0x20AC.
 */
#include "notifications/utf8.h"

namespace morvessa::notifications {

bool is_valid_utf8(std::string_view text) {
    size_t i = 0;
    while (i < text.size()) {
        auto lead = static_cast<unsigned char>(text[i]);
        if (lead < 0x80) {
            ++i;
            continue;
        }
        int length;
        char32_t value;
        // The least value that needs this length. C0 80 decodes to 0, below 0x80, and is refused
        // as overlong.
        char32_t smallest;
        if ((lead & 0xE0) == 0xC0) {
            length = 2, value = lead & 0x1F, smallest = 0x80;
        } else if ((lead & 0xF0) == 0xE0) {
            length = 3, value = lead & 0x0F, smallest = 0x800;
        } else if ((lead & 0xF8) == 0xF0) {
            length = 4, value = lead & 0x07, smallest = 0x10000;
        } else {
            // A continuation byte without a lead, or a byte from F8 up.
            return false;
        }
        // Checked before the loop, so text[i + k] stays inside the text.
        if (text.size() - i < static_cast<size_t>(length))
            return false;
        for (int k = 1; k < length; ++k) {
            auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80)
                return false;
            value = (value << 6) | (next & 0x3F);
        }
        if (value < smallest || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF))
            return false;
        i += length;
    }
    return true;
}

} // namespace morvessa::notifications
