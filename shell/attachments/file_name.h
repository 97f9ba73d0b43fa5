#pragma once

#include <string>
#include <string_view>

namespace morvessa::attachments {

// The name an attachment is saved under: the last part of the server's name, with path
// separators and control characters replaced, outer dots and spaces removed and the length
// cut to what a file name may hold, so it always names a plain file inside the download
// folder.
std::string clean_file_name(std::string_view filename);

} // namespace morvessa::attachments
