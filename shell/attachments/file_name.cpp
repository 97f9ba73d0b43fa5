#include "shell/attachments/file_name.h"

#include "platform/process.h"

namespace morvessa::attachments {
namespace {

// Linux file systems hold at most 255 bytes in one name; curl could not create a longer one.
constexpr size_t max_name_bytes = 255;
// A longer last part is no extension worth keeping.
constexpr size_t max_extension_bytes = 32;

// Shortens `name` to the longest whole-character prefix that fits, keeping its extension.
std::string fit_name(std::string name) {
    if (name.size() <= max_name_bytes)
        return name;
    auto dot = name.rfind('.');
    std::string extension =
        dot != std::string::npos && dot > 0 && name.size() - dot <= max_extension_bytes
            ? name.substr(dot)
            : std::string();
    size_t keep = max_name_bytes - extension.size();
    while (keep > 0 && (static_cast<unsigned char>(name[keep]) & 0xC0) == 0x80)
        --keep;
    return name.substr(0, keep) + extension;
}

} // namespace

std::string clean_file_name(std::string_view filename) {
    constexpr std::string_view fallback = "attachment";
    auto slash = filename.rfind('/');
    std::string_view last = slash == std::string_view::npos ? filename : filename.substr(slash + 1);
    if (last.empty() || last == ".." || platform::utf8_lossy(last) != last)
        return std::string(fallback);

    std::string cleaned;
    for (size_t i = 0; i < last.size(); ++i) {
        auto c = static_cast<unsigned char>(last[i]);
        // U+0080 to U+009F arrive as C2 80 to C2 9F.
        bool c1 = c == 0xC2 && i + 1 < last.size() &&
                  static_cast<unsigned char>(last[i + 1]) >= 0x80 &&
                  static_cast<unsigned char>(last[i + 1]) <= 0x9F;
        if (c < 0x20 || c == 0x7F || c == '/' || c == ':' || c == '\\' || c1) {
            cleaned += '_';
            i += c1 ? 1 : 0;
        } else {
            cleaned += static_cast<char>(c);
        }
    }
    auto first = cleaned.find_first_not_of(". ");
    if (first == std::string::npos)
        return std::string(fallback);
    return fit_name(cleaned.substr(first, cleaned.find_last_not_of(". ") - first + 1));
}

} // namespace morvessa::attachments
