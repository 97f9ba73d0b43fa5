#pragma once

// Where attachments are downloaded: one new folder per request inside a private folder,
// with folders of earlier requests removed once they are a week old.

#include "platform/result.h"

#include <chrono>
#include <filesystem>

namespace morvessa::attachments {

inline constexpr std::chrono::seconds download_age_limit{604800};

// The attachments folder inside the private temporary folder, created when missing.
Result<std::filesystem::path> attachments_folder();

// Removes every entry of `folder` last changed more than the age limit ago. Errors are
// ignored: clean-up never stops a download.
void remove_old_downloads(const std::filesystem::path& folder);

// A new download folder "<pid>-<nanoseconds since 1970>-<counter>" inside `folder`.
Result<std::filesystem::path> unique_folder(const std::filesystem::path& folder);

} // namespace morvessa::attachments
