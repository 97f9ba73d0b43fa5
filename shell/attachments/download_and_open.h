#pragma once

// Opening a mail attachment: downloaded from the assistant server with curl, the access
// key passed on curl's standard input (never on its command line), then opened with the
// desktop's default application.

#include "platform/result.h"

#include <string>

namespace morvessa::attachments {

// Answers the downloaded file's local path.
Result<std::string> download_and_open(const std::string& url, const std::string& token,
                                      const std::string& filename);

} // namespace morvessa::attachments
