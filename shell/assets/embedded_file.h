#pragma once

#include <cstddef>
#include <span>

namespace morvessa::shell {

// One file of the page's build, brotli-compressed into the executable.
struct EmbeddedFile {
    const char* path; // request path, beginning with "/"
    const char* mime;
    const unsigned char* data;
    std::size_t size;
    std::size_t original_size;
};

// The generated table of the program's page build.
std::span<const EmbeddedFile> embedded_files();

} // namespace morvessa::shell
