#pragma once

// Text helpers shared by the enrollment readers: lines, Unicode white space, trimming.

#include <string>
#include <string_view>
#include <vector>

namespace morvessa::network {

// The next code point of UTF-8 `text` at byte `at`, advancing `at`. A byte that does not
// start a valid sequence counts as one character on its own (U+FFFD).
char32_t next_code_point(std::string_view text, size_t& at);

bool is_white_space(char32_t c);

// `text` without Unicode white space at either end.
std::string_view trim(std::string_view text);

// Lines split at '\n'; a '\r' right before the '\n' belongs to the line break.
std::vector<std::string_view> lines(std::string_view text);

bool is_valid_utf8(std::string_view text);

} // namespace morvessa::network
