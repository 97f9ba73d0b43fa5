/*
 * Prepares the directories that attachments are saved in. `attachments_folder` comes first, as the
 * other two functions work inside the path it returns. Both of those read the real-time clock, one
 * to judge the age of entries and the other to build a name.
 */
#include "shell/attachments/download_folders.h"

#include "platform/paths.h"

#include <atomic>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <sys/stat.h>
#include <unistd.h>

namespace morvessa::attachments {
namespace {

namespace fs = std::filesystem;

std::string create_error(const std::string& reason) {
    return "Не удалось создать временную папку: " + reason;
}

std::chrono::nanoseconds since_epoch(const timespec& t) {
    return std::chrono::seconds(t.tv_sec) + std::chrono::nanoseconds(t.tv_nsec);
}

} // namespace

Result<fs::path> attachments_folder() {
    auto base = platform::private_temp_dir();
    if (!base)
        return fail(create_error("нет личной временной папки"));
    auto folder = *base / "attachments";
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (ec)
        return fail(create_error(ec.message()));
    return folder;
}

void remove_old_downloads(const fs::path& folder) {
    timespec now_ts{};
    ::clock_gettime(CLOCK_REALTIME, &now_ts);
    auto now = since_epoch(now_ts);
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        struct stat st {};
        // An entry may vanish between the listing and this call, for instance when another process
        // cleans up too; it is skipped. `lstat` looks at a link itself, not at its target.
        if (::lstat(it->path().c_str(), &st) != 0)
            continue;
        auto changed = since_epoch(st.st_mtim);
        // Entries dated in the future are kept. One changed 604801 seconds ago is removed, while
        // one at exactly 604800 may stay a little longer.
        if (changed < now && now - changed > download_age_limit) {
            std::error_code ignored;
            fs::remove_all(it->path(), ignored);
        }
    }
}

Result<fs::path> unique_folder(const fs::path& folder) {
    // Two requests in the same nanosecond still differ in the counter.
    static std::atomic<unsigned long long> counter{0};
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    // A clock set before 1970 counts as 0, which keeps a minus sign out of the name.
    auto nanos = now.tv_sec < 0 ? 0 : since_epoch(now).count();
    auto path = folder / (std::to_string(::getpid()) + "-" + std::to_string(nanos) + "-" +
                          std::to_string(counter.fetch_add(1)));
    // Unlike `create_directories`, `mkdir` fails when the path already exists, so success means
    // that the folder is new and shared with no earlier request.
    if (::mkdir(path.c_str(), 0777) != 0)
        return fail(create_error(std::strerror(errno)));
    return path;
}

} // namespace morvessa::attachments
