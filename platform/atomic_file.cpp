/*
 * Writes files by filling a temporary sibling, syncing it and renaming it over the target, and
 * reads whole files into a string. Each failed step after mkstemp removes the temporary file and
 * returns the system's error text.
 */
#include "platform/atomic_file.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace morvessa::platform {

Result<void> write_file_atomic(const std::filesystem::path& path, std::string_view contents,
                               unsigned mode) {
    std::error_code ec;
    if (path.has_parent_path())
        std::filesystem::create_directories(path.parent_path(), ec);
    if (ec)
        return fail(ec.message());

    // The sibling shares the target's folder because rename cannot cross file systems.
    std::string temp = path.string() + ".XXXXXX";
    int fd = ::mkstemp(temp.data());
    if (fd < 0)
        return fail(std::strerror(errno));
    // The error number is passed by value, since close and unlink may overwrite errno.
    auto abandon = [&](int err) {
        ::close(fd);
        ::unlink(temp.c_str());
        return fail(std::strerror(err));
    };
    std::string_view rest = contents;
    while (!rest.empty()) {
        ssize_t n = ::write(fd, rest.data(), rest.size());
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return abandon(errno);
        }
        // write may take only part: 4096 of 10000 bytes leaves 5904 for the next round.
        rest.remove_prefix(static_cast<size_t>(n));
    }
    // Mode and data are settled before the rename puts the file under its final name.
    if (::fchmod(fd, mode) != 0 || ::fsync(fd) != 0)
        return abandon(errno);
    if (::close(fd) != 0) {
        int err = errno;
        ::unlink(temp.c_str());
        return fail(std::strerror(err));
    }
    if (::rename(temp.c_str(), path.c_str()) != 0) {
        int err = errno;
        ::unlink(temp.c_str());
        return fail(std::strerror(err));
    }
    return {};
}

Result<std::string> read_file(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return fail("cannot open " + path.string());
    std::ostringstream out;
    out << in.rdbuf();
    if (in.bad())
        return fail("cannot read " + path.string());
    return out.str();
}

} // namespace morvessa::platform
