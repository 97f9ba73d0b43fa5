#include "shell/updates/package_install.h"

#include <algorithm>
#include <archive.h>
#include <archive_entry.h>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <optional>
#include <sys/stat.h>
#include <vector>

namespace morvessa::updates {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view top_folder = "morvessa";
// The new installation must hold the program itself, or a restart could not come back.
constexpr const char* program_name = "morvessa";

using Reader = std::unique_ptr<archive, decltype(&archive_read_free)>;
using Writer = std::unique_ptr<archive, decltype(&archive_write_free)>;

std::vector<std::string> components(std::string_view path) {
    std::vector<std::string> parts;
    size_t start = 0;
    while (start <= path.size()) {
        size_t end = path.find('/', start);
        if (end == std::string_view::npos)
            end = path.size();
        auto part = path.substr(start, end - start);
        if (!part.empty() && part != ".")
            parts.emplace_back(part);
        start = end + 1;
    }
    return parts;
}

// An archive path as a path inside the new installation: under the one top folder, not
// absolute, with no "..". Empty for the top folder itself.
Result<fs::path> inside_top(const char* name) {
    static const std::string outside = "the package holds a path outside its top folder: ";
    if (name == nullptr)
        return fail("the package holds an entry without a name");
    std::string_view path(name);
    if (!path.empty() && path.front() == '/')
        return fail(outside + std::string(path));
    auto parts = components(path);
    for (const auto& part : parts)
        if (part == "..")
            return fail(outside + std::string(path));
    if (parts.empty() || parts.front() != top_folder)
        return fail("the package must hold one top folder " + std::string(top_folder) + "/, not " +
                    std::string(path));
    fs::path rest;
    for (size_t i = 1; i < parts.size(); ++i)
        rest /= parts[i];
    return rest;
}

// A symbolic link may only reach into the new installation. Leading ".." steps climb
// through real folders (extraction never goes through a link), so they are counted
// against the link's depth; a ".." after a name could climb out of a linked folder, so
// it is refused.
bool link_stays_inside(const fs::path& link, std::string_view target) {
    if (target.empty() || target.front() == '/')
        return false;
    auto depth = static_cast<long>(std::distance(link.begin(), link.end())) - 1;
    bool descending = false;
    for (const auto& part : components(target)) {
        if (part != "..") {
            descending = true;
            continue;
        }
        if (descending || --depth < 0)
            return false;
    }
    return true;
}

std::string archive_text(archive* a) {
    const char* text = archive_error_string(a);
    return text != nullptr ? text : "unknown archive error";
}

// Warnings (a time or mode that could not be restored) do not stop an install; failures do.
Result<void> copy_data(archive* in, archive* out) {
    for (;;) {
        const void* block = nullptr;
        size_t size = 0;
        la_int64_t offset = 0;
        int rc = archive_read_data_block(in, &block, &size, &offset);
        if (rc == ARCHIVE_EOF)
            return {};
        if (rc < ARCHIVE_WARN)
            return fail("the package cannot be read: " + archive_text(in));
        if (archive_write_data_block(out, block, size, offset) < ARCHIVE_WARN)
            return fail("the new version cannot be written: " + archive_text(out));
    }
}

Result<void> unpack(std::string_view package, const fs::path& target) {
    Reader in(archive_read_new(), archive_read_free);
    archive_read_support_filter_gzip(in.get());
    archive_read_support_format_tar(in.get());
    if (archive_read_open_memory(in.get(), package.data(), package.size()) != ARCHIVE_OK)
        return fail("the package is not a gzip tar archive: " + archive_text(in.get()));
    Writer out(archive_write_disk_new(), archive_write_free);
    archive_write_disk_set_options(out.get(), ARCHIVE_EXTRACT_TIME | ARCHIVE_EXTRACT_PERM |
                                                  ARCHIVE_EXTRACT_SECURE_SYMLINKS |
                                                  ARCHIVE_EXTRACT_SECURE_NODOTDOT);
    bool any = false;
    for (;;) {
        archive_entry* entry = nullptr;
        int rc = archive_read_next_header(in.get(), &entry);
        if (rc == ARCHIVE_EOF)
            break;
        if (rc < ARCHIVE_WARN)
            return fail("the package cannot be read: " + archive_text(in.get()));
        auto rest = inside_top(archive_entry_pathname(entry));
        if (!rest)
            return std::move(rest).take_error();
        any = true;
        auto type = archive_entry_filetype(entry);
        if (const char* hardlink = archive_entry_hardlink(entry)) {
            auto linked = inside_top(hardlink);
            if (!linked)
                return std::move(linked).take_error();
            auto source = target / *linked;
            // A hard link to a symbolic link is a second link with the same text at
            // another depth, so the text is checked again from there.
            std::error_code ec;
            if (fs::is_symlink(fs::symlink_status(source, ec))) {
                auto to = fs::read_symlink(source, ec);
                if (ec || !link_stays_inside(*rest, to.string()))
                    return fail("the package holds a link that points outside the installation: " +
                                rest->string());
            }
            archive_entry_copy_hardlink(entry, source.c_str());
        } else if (type == AE_IFLNK) {
            const char* to = archive_entry_symlink(entry);
            if (to == nullptr || !link_stays_inside(*rest, to))
                return fail("the package holds a link that points outside the installation: " +
                            rest->string());
        } else if (type != AE_IFREG && type != AE_IFDIR) {
            return fail("the package holds a special file: " + rest->string());
        }
        if (rest->empty())
            continue; // the top folder is `target` itself
        archive_entry_copy_pathname(entry, (target / *rest).c_str());
        // Never install set-id bits or files others may change.
        archive_entry_set_perm(entry, archive_entry_perm(entry) & 0755);
        if (archive_write_header(out.get(), entry) < ARCHIVE_WARN)
            return fail("the new version cannot be written: " + archive_text(out.get()));
        if (archive_entry_size(entry) > 0)
            if (auto copied = copy_data(in.get(), out.get()); !copied)
                return copied;
        if (archive_write_finish_entry(out.get()) < ARCHIVE_WARN)
            return fail("the new version cannot be written: " + archive_text(out.get()));
    }
    if (archive_write_close(out.get()) < ARCHIVE_WARN)
        return fail("the new version cannot be written: " + archive_text(out.get()));
    if (!any)
        return fail("the package is empty");
    struct stat program {};
    auto program_path = target / program_name;
    if (::stat(program_path.c_str(), &program) != 0 || !S_ISREG(program.st_mode) ||
        (program.st_mode & S_IXUSR) == 0)
        return fail("the package holds no " + std::string(program_name) + " program");
    return {};
}

// Exchanges the two folders in one step; where the file system cannot, the old folder is
// moved aside first and put back if the new one cannot take its place.
Result<void> swap_folders(const fs::path& fresh, const fs::path& installed) {
    if (::renameat2(AT_FDCWD, fresh.c_str(), AT_FDCWD, installed.c_str(), RENAME_EXCHANGE) == 0)
        return {};
    if (errno != EINVAL && errno != ENOSYS)
        return fail("the installation folder cannot be replaced: " +
                    std::string(std::strerror(errno)));
    fs::path aside = fresh.string() + "-previous";
    if (::rename(installed.c_str(), aside.c_str()) != 0)
        return fail("the installation folder cannot be replaced: " +
                    std::string(std::strerror(errno)));
    if (::rename(fresh.c_str(), installed.c_str()) != 0) {
        int err = errno;
        ::rename(aside.c_str(), installed.c_str());
        return fail("the installation folder cannot be replaced: " +
                    std::string(std::strerror(err)));
    }
    ::rename(aside.c_str(), fresh.c_str());
    return {};
}

std::string update_folder_prefix(const fs::path& installed) {
    return "." + installed.filename().string() + "-update-";
}

// The name mkdtemp makes from the prefix, or that name with the suffix the fallback exchange
// gives the previous installation while it moves it aside.
bool names_update_folder(const std::string& name, const std::string& prefix) {
    if (!name.starts_with(prefix))
        return false;
    std::string_view rest = std::string_view(name).substr(prefix.size());
    if (rest.size() < 6 || (rest.size() > 6 && rest.substr(6) != "-previous"))
        return false;
    return std::all_of(rest.begin(), rest.begin() + 6,
                       [](unsigned char c) { return std::isalnum(c) != 0; });
}

} // namespace

void remove_stale_update_folders(const fs::path& install_dir) {
    std::error_code ec;
    fs::path installed = fs::canonical(install_dir, ec);
    if (ec)
        return;
    auto prefix = update_folder_prefix(installed);
    for (const auto& entry : fs::directory_iterator(installed.parent_path(), ec)) {
        std::error_code entry_ec;
        if (names_update_folder(entry.path().filename().string(), prefix) &&
            entry.is_directory(entry_ec) && !entry.is_symlink(entry_ec))
            fs::remove_all(entry.path(), entry_ec);
    }
}

Result<void> install_package(std::string_view package, const fs::path& install_dir) {
    std::error_code ec;
    // A canonical parent keeps the extraction's link checks to links the package made.
    fs::path installed = fs::canonical(install_dir, ec);
    if (ec)
        return fail("the installation folder cannot be found: " + ec.message());
    struct stat installed_stat {};
    if (::stat(installed.c_str(), &installed_stat) != 0 || !S_ISDIR(installed_stat.st_mode))
        return fail("the installation folder cannot be found: " + installed.string());

    remove_stale_update_folders(installed);
    std::string pattern =
        (installed.parent_path() / (update_folder_prefix(installed) + "XXXXXX")).string();
    if (::mkdtemp(pattern.data()) == nullptr)
        return fail("the folder for the new version cannot be created: " +
                    std::string(std::strerror(errno)));
    fs::path fresh = pattern;
    auto discard = [&] { fs::remove_all(fresh, ec); };

    if (auto unpacked = unpack(package, fresh); !unpacked) {
        discard();
        return unpacked;
    }
    // mkdtemp's 0700 would shut out the other users of a shared installation.
    ::chmod(fresh.c_str(), installed_stat.st_mode & 0755);
    if (auto swapped = swap_folders(fresh, installed); !swapped) {
        discard();
        return swapped;
    }
    // `fresh` now names the previous installation; the running process keeps its files open.
    discard();
    return {};
}

} // namespace morvessa::updates
