#pragma once

// What the update tests build on: scratch folders, key pairs and signatures made by the
// real minisign tool, and update packages written with libarchive.

#include "platform/process.h"

#include <archive.h>
#include <archive_entry.h>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <sodium.h>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace morvessa::testing {

namespace fs = std::filesystem;

struct ScratchDir {
    fs::path path;
    ScratchDir() {
        std::string pattern = (fs::temp_directory_path() / "morvessa-test-XXXXXX").string();
        path = ::mkdtemp(pattern.data());
    }
    ~ScratchDir() { fs::remove_all(path); }
};

inline std::string slurp(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream out;
    out << in.rdbuf();
    return out.str();
}

inline void spit(const fs::path& file, const std::string& text) {
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
}

inline std::string base64(const std::string& bytes) {
    std::string out(sodium_base64_ENCODED_LEN(bytes.size(), sodium_base64_VARIANT_ORIGINAL), '\0');
    sodium_bin2base64(out.data(), out.size(), reinterpret_cast<const unsigned char*>(bytes.data()),
                      bytes.size(), sodium_base64_VARIANT_ORIGINAL);
    out.resize(out.size() - 1);
    return out;
}

inline void run_or_fail(std::vector<std::string> argv) {
    auto run = platform::run_process({argv, "", std::chrono::seconds(20), {}});
    ASSERT_TRUE(run.ok()) << run.error();
    ASSERT_EQ(run->exit_code, 0) << run->err;
}

// A minisign key pair without a password, made by the real tool.
struct KeyPair {
    fs::path secret;
    std::string public_base64; // the form the updater is configured with

    explicit KeyPair(const fs::path& dir) {
        fs::create_directories(dir);
        secret = dir / "update.key";
        // minisign prints the identifier without leading zeros; a pair is made again until
        // its comment line carries all 16 digits, the form of the packaged key.
        for (int attempt = 0; attempt < 64; ++attempt) {
            run_or_fail({"/usr/bin/minisign", "-G", "-W", "-f", "-p", (dir / "update.pub").string(),
                         "-s", secret.string()});
            std::string pub = slurp(dir / "update.pub");
            public_base64 = base64(pub);
            if (pub.find('\n') ==
                std::string("untrusted comment: minisign public key ").size() + 16)
                break;
        }
    }

    // The signature file's text for `data`, prehashed unless `legacy`.
    std::string sign(const std::string& data, bool legacy = false,
                     const std::string& comment = "timestamp:0") const {
        auto dir = secret.parent_path();
        spit(dir / "package", data);
        std::vector<std::string> argv = {"/usr/bin/minisign",
                                         "-S",
                                         "-s",
                                         secret.string(),
                                         "-m",
                                         (dir / "package").string(),
                                         "-x",
                                         (dir / "package.sig").string(),
                                         "-t",
                                         comment};
        if (legacy)
            argv.push_back("-l");
        run_or_fail(argv);
        return slurp(dir / "package.sig");
    }
};

struct Entry {
    std::string path;
    std::string content; // for files
    char type = 'f';     // f file, d folder, l symbolic link, h hard link, p fifo
    std::string link;    // target of a link
    unsigned mode = 0644;
};

// A gzip tar holding `entries` exactly as given (hostile names included).
inline std::string make_package(const std::vector<Entry>& entries) {
    archive* a = archive_write_new();
    archive_write_add_filter_gzip(a);
    archive_write_set_format_pax_restricted(a);
    std::string out;
    archive_write_open(
        a, &out, nullptr,
        [](archive*, void* target, const void* data, size_t size) -> la_ssize_t {
            static_cast<std::string*>(target)->append(static_cast<const char*>(data), size);
            return static_cast<la_ssize_t>(size);
        },
        nullptr);
    for (const auto& e : entries) {
        archive_entry* entry = archive_entry_new();
        archive_entry_set_pathname(entry, e.path.c_str());
        archive_entry_set_perm(entry, e.mode);
        switch (e.type) {
        case 'd':
            archive_entry_set_filetype(entry, AE_IFDIR);
            break;
        case 'l':
            archive_entry_set_filetype(entry, AE_IFLNK);
            archive_entry_set_symlink(entry, e.link.c_str());
            break;
        case 'h':
            archive_entry_set_filetype(entry, AE_IFREG);
            archive_entry_set_hardlink(entry, e.link.c_str());
            break;
        case 'p':
            archive_entry_set_filetype(entry, AE_IFIFO);
            break;
        default:
            archive_entry_set_filetype(entry, AE_IFREG);
            archive_entry_set_size(entry, static_cast<la_int64_t>(e.content.size()));
        }
        archive_write_header(a, entry);
        if (e.type == 'f')
            archive_write_data(a, e.content.data(), e.content.size());
        archive_entry_free(entry);
    }
    archive_write_close(a);
    archive_write_free(a);
    return out;
}

// A small but complete installation: the program, its resources and a plug-in.
inline std::vector<Entry> installation(const std::string& version) {
    return {
        {"morvessa/", "", 'd', "", 0755},
        {"morvessa/morvessa", "#!/bin/sh\necho " + version + "\n", 'f', "", 0755},
        {"morvessa/resources/", "", 'd', "", 0755},
        {"morvessa/resources/version.txt", version, 'f', "", 0644},
        {"morvessa/plugins/", "", 'd', "", 0755},
        {"morvessa/plugins/MorvessaTodayWidget", "widget " + version, 'f', "", 0755},
    };
}

// Every path under `root` with the content of each file and the target of each link, to
// show that a refused install changed nothing.
inline std::map<std::string, std::string> tree(const fs::path& root) {
    std::map<std::string, std::string> out;
    for (auto it = fs::recursive_directory_iterator(root); it != fs::recursive_directory_iterator();
         ++it) {
        auto rel = fs::relative(it->path(), root).string();
        if (it->is_symlink())
            out[rel] = "-> " + fs::read_symlink(it->path()).string();
        else if (it->is_regular_file())
            out[rel] = slurp(it->path());
        else
            out[rel] = "<dir>";
    }
    return out;
}

} // namespace morvessa::testing
